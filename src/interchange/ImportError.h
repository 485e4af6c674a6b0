#pragma once

#include <stdexcept>
#include <string>

namespace lumora {

// A gradient that cannot be read: what is wrong, in one line of English,
// and where (line and column from 1; 0 when the input as a whole is at
// fault). Callers add the file's name.
class ImportError : public std::runtime_error {
public:
    explicit ImportError(const std::string& what, int line = 0, int column = 0);

    int Line() const { return m_line; }
    int Column() const { return m_column; }
    // "line 3, column 12: what", "column 12: what" for one-line input, or
    // just what.
    std::string Located() const;

private:
    int m_line;
    int m_column;
};

}  // namespace lumora
