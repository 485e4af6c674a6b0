/*
 * Connects lumora-render's options to the gradient library, which is loaded afresh from all
 * library folders on each call. List writes readable entries to standard output and names
 * unreadable ones on standard error, while Resolve fills in options.gradient.
 */
#include "LibraryCli.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "CliMessage.h"
#include "gradlib/GradientLibrary.h"

namespace lumora {

const char* LibraryCli::GroupName(LibraryGroup group)
{
    switch (group) {
    case LibraryGroup::Lumora:
        return "Lumora";
    case LibraryGroup::Mine:
        return "Mine";
    case LibraryGroup::Gimp:
        return "GIMP";
    case LibraryGroup::Krita:
        return "Krita";
    }
    // Reached only for a value outside the four enumerators, which gets an empty name.
    return "";
}

int LibraryCli::List()
{
    const GradientLibrary library = GradientLibrary::Load(LibraryFolders::All());
    for (const LibraryEntry& entry : library.Entries()) {
        if (entry.Broken())
            CliMessage::Print("cannot read " + CliMessage::Quoted(entry.path) + ": " + entry.problem);
        else
            std::printf("%s\t%s\n", GroupName(entry.group), entry.name.c_str());
    }
    // printf output is buffered, so a write failure such as a closed pipe may only show at the
    // flush.
    if (std::fflush(stdout) != 0) {
        CliMessage::Print(std::string("cannot write standard output: ") + std::strerror(errno));
        return 1;
    }
    return 0;
}

std::optional<std::string> LibraryCli::Resolve(RenderOptions& options)
{
    // Without the option, options.gradient is left as it is.
    if (options.gradientName.empty())
        return std::nullopt;
    const GradientLibrary library = GradientLibrary::Load(LibraryFolders::All());
    const LibraryEntry* entry = library.Find(options.gradientName);
    if (!entry)
        return "no gradient named " + CliMessage::Quoted(options.gradientName) +
               " in the library; see 'lumora-render --list-gradients'";
    // Stored in options because library is local and its entries end with this call.
    options.gradient = entry->gradient;
    return std::nullopt;
}

}  // namespace lumora
