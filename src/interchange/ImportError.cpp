/*
 * Keeps a line and a column beside the message, and prefixes each only when it is positive, so a 0
 * leaves that part out.
 */
#include "ImportError.h"

namespace lumora {

ImportError::ImportError(const std::string& what, int line, int column)
    : std::runtime_error(what), m_line(line), m_column(column)
{
}

std::string ImportError::Located() const
{
    std::string where;
    if (m_line > 0)
        where = "line " + std::to_string(m_line) + (m_column > 0 ? ", " : ": ");
    if (m_column > 0)
        where += "column " + std::to_string(m_column) + ": ";
    return where + what();
}

}  // namespace lumora
