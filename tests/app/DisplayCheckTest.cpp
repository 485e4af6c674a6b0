/*
 * Checks NoDisplayMessage against a table of environments and command lines. A message comes back
 * only when there is no non-empty DISPLAY or WAYLAND_DISPLAY, no QT_QPA_PLATFORM and no platform
 * option with a value, and that message names lumora-render.
 */
#include <map>

#include <gtest/gtest.h>

#include "app/DisplayCheck.h"

using namespace lumora;

TEST(DisplayCheckTest, ADisplayVariableOrAPlatformChoiceLetsTheProgramStart)
{
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> arguments;
        bool refused;
    } cases[] = {
        {.env = {}, .arguments = {"lumora"}, .refused = true},
        {.env = {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, .arguments = {"lumora", "x.vantelproj"}, .refused = true},
        {.env = {{"DISPLAY", ":0"}}, .arguments = {"lumora"}, .refused = false},
        {.env = {{"WAYLAND_DISPLAY", "wayland-0"}}, .arguments = {"lumora"}, .refused = false},
        {.env = {{"QT_QPA_PLATFORM", "offscreen"}}, .arguments = {"lumora"}, .refused = false},
        {.env = {}, .arguments = {"lumora", "-platform", "offscreen"}, .refused = false},
        {.env = {}, .arguments = {"lumora", "--platform", "vnc"}, .refused = false},
        {.env = {}, .arguments = {"lumora", "-platform"}, .refused = true},
        {.env = {}, .arguments = {"lumora", "--", "-platform", "offscreen"}, .refused = true},
    };
    // The last two rows show that a platform option counts only when a value follows it and only
    // when it comes before "--". The two-dash form is taken as well as the one-dash form.
    for (const auto& c : cases) {
        // The lookup answers as getenv does: a name missing from the row's map gives nullptr, and
        // a name mapped to "" gives an empty string, which the second row shows counts as no
        // display.
        const auto message = NoDisplayMessage(c.arguments, [&](const char* name) -> const char* {
            const auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(message.has_value(), c.refused) << c.arguments.size();
        if (message) {
            EXPECT_NE(message->find("lumora-render"), std::string::npos);
        }
    }
}
