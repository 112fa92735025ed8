// What the user's customization record asks of the demo model: the language of its answers, the
// name to address the user by and the standing instructions, each visible in the answer so that a
// person trying the settings sees them take effect.
#pragma once

#include <string>

#include "chat/demo_model.hpp"

namespace veyrak::standin {

struct DemoPersonal {
    std::string response_language = "auto";  // "auto" answers in the script of the message
    std::string call_name;
    std::string instructions;
    std::string project_instructions;  // of the conversation's project; quoted before the user's
};

// "en", "ru" or "hy": the first Cyrillic or Armenian letter of the prompt decides; else English.
std::string script_language(const std::string& prompt);

// Rewrites the answer's text: in the chosen language, greeting the user by name, and, when the
// prompt asks about instructions, quoting the project's and the user's.
void personalize(DemoAnswer& answer, const std::string& prompt, const DemoPersonal& personal);

}  // namespace veyrak::standin
