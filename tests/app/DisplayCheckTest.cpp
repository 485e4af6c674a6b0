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
        {{}, {"lumora"}, true},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, {"lumora", "x.vantelproj"}, true},
        {{{"DISPLAY", ":0"}}, {"lumora"}, false},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, {"lumora"}, false},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, {"lumora"}, false},
        {{}, {"lumora", "-platform", "offscreen"}, false},
        {{}, {"lumora", "--platform", "vnc"}, false},
        {{}, {"lumora", "-platform"}, true},
        {{}, {"lumora", "--", "-platform", "offscreen"}, true},
    };
    for (const auto& c : cases) {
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
