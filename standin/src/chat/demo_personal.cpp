// The demo model knows only three languages; its Russian and Armenian answers are a fixed short
// text, since the English paragraphs exist to exercise the renderer, not to be translated.
#include "chat/demo_personal.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace veyrak::standin {

namespace {

// Holds one language's fixed texts. The first entry of the table, English, is also the fallback.
struct LanguageTexts {
    std::string_view code;
    std::string_view greeting;  // "{name}" is replaced
    std::string_view answer;    // replaces the English text; empty keeps it
    std::string_view instructions;
    std::string_view no_instructions;
    std::string_view project_instructions;
    // The stems are searched as substrings of a prompt in which only ASCII letters were
    // lower-cased. That is why the Cyrillic and Armenian stems appear in both cases: "Инструкции"
    // would not match "инструкц" alone.
    std::string_view instruction_words;  // lower-case stems, separated by '|'
};

constexpr LanguageTexts kLanguages[] = {
    {"en", "Hi {name}! ", "",
     "Your standing instructions for me:", "You have not given me any standing instructions yet.",
     "The instructions of this project:", "instruction"},
    {"ru", "Здравствуйте, {name}! ",
     "Вот короткий ответ на ваш вопрос. Демонстрационная модель всегда отвечает одинаково на "
     "одинаковый вопрос, поэтому интерфейс можно попробовать без настоящей модели.\n\n"
     "Задайте уточняющий вопрос, чтобы разобраться подробнее.",
     "Ваши постоянные инструкции для меня:", "Постоянных инструкций вы мне пока не дали.",
     "Инструкции этого проекта:", "instruction|инструкц|Инструкц"},
    {"hy", "Բարև, {name}։ ",
     "Ահա կարճ պատասխան ձեր հարցին։ Ցուցադրական մոդելը նույն հարցին միշտ նույն կերպ է "
     "պատասխանում, ուստի միջերեսը կարելի է փորձել առանց իրական մոդելի։\n\n"
     "Տվեք լրացուցիչ հարց՝ ավելի խորանալու համար։",
     "Ձեր մշտական հրահանգներն ինձ համար՝", "Դուք դեռ մշտական հրահանգներ չեք տվել։",
     "Այս նախագծի հրահանգները՝", "instruction|հրահանգ|Հրահանգ"},
};

// An unknown code, including an empty one, falls back to English, the first entry.
const LanguageTexts& texts_for(std::string_view code) {
    for (const auto& texts : kLanguages) {
        if (texts.code == code) return texts;
    }
    return kLanguages[0];
}

// Decodes the code point starting at `index` (well-formed UTF-8 assumed; stray bytes read as
// themselves) and moves `index` past it.
char32_t next_code_point(const std::string& text, size_t& index) {
    // The lead byte gives the count of continuation bytes and its own payload bits. For "Д" (D0
    // 94), extra is 1 and the point starts as 0xD0 & 0x1F = 0x10, then becomes (0x10 << 6) | 0x14
    // = 0x414. A sequence cut short by the end of the text keeps the bits read so far.
    const auto lead = static_cast<unsigned char>(text[index++]);
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int step = 0; step < extra && index < text.size(); ++step) {
        point = (point << 6) | (static_cast<unsigned char>(text[index++]) & 0x3F);
    }
    return point;
}

bool asks_about_instructions(const std::string& prompt) {
    std::string lowered = prompt;
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char byte) {
        return static_cast<char>(byte < 0x80 ? std::tolower(byte) : byte);
    });
    // The stems of every language are checked, whatever language the answer uses, so an English
    // word in a Russian prompt still counts.
    for (const auto& texts : kLanguages) {
        std::string_view words = texts.instruction_words;
        while (!words.empty()) {
            // For the last stem find returns npos, and substr(0, npos) takes the whole remainder.
            // The list then becomes empty, which ends the loop.
            const auto end = words.find('|');
            if (lowered.find(words.substr(0, end)) != std::string::npos) return true;
            words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
        }
    }
    return false;
}

std::string quoted(const std::string& text) {
    // Every line of the text gets the "> " prefix, so "a\nb" becomes "> a\n> b" and the whole text
    // stays one Markdown quote.
    std::string block = "> ";
    for (const char c : text) {
        block += c;
        if (c == '\n') block += "> ";
    }
    return block;
}

std::string replaced_name(std::string_view greeting, const std::string& name) {
    std::string text(greeting);
    // Only the first "{name}" is replaced; 6 is its length.
    text.replace(text.find("{name}"), 6, name);
    return text;
}

}  // namespace

// The first Cyrillic (U+0400–U+04FF) or Armenian (U+0531–U+058F) code point decides wherever it
// stands, so "Hello, Привет" is answered in Russian. Latin text never ends the scan early.
std::string script_language(const std::string& prompt) {
    for (size_t index = 0; index < prompt.size();) {
        const auto point = next_code_point(prompt, index);
        if (point >= 0x0400 && point <= 0x04FF) return "ru";
        if (point >= 0x0531 && point <= 0x058F) return "hy";
    }
    return "en";
}

void personalize(DemoAnswer& answer, const std::string& prompt, const DemoPersonal& personal) {
    const auto language =
        personal.response_language == "auto" ? script_language(prompt) : personal.response_language;
    const auto& texts = texts_for(language);
    std::string text;
    // A non-English answer replaces the whole English text, including code, tables and tool links.
    // The tool_calls and sources stay as demo_answer made them.
    if (!texts.answer.empty()) {
        text = texts.answer;
    } else {
        for (const auto& piece : answer.text) text += piece;
    }
    if (asks_about_instructions(prompt)) {
        std::string about;
        // With neither kind of instructions set, the no_instructions sentence stands alone. With
        // only the project's set, that sentence is left out.
        if (!personal.project_instructions.empty()) {
            about = std::string(texts.project_instructions) + "\n\n" +
                    quoted(personal.project_instructions);
        }
        if (!personal.instructions.empty()) {
            if (!about.empty()) about += "\n\n";
            about += std::string(texts.instructions) + "\n\n" + quoted(personal.instructions);
        } else if (about.empty()) {
            about = texts.no_instructions;
        }
        text = about + "\n\n" + text;
    }
    // The greeting is prepended last so it opens the answer, ahead of any instructions block.
    if (!personal.call_name.empty())
        text = replaced_name(texts.greeting, personal.call_name) + text;
    // Re-splitting streams the new text piece by piece like the original. The reasoning is left
    // unchanged.
    answer.text = word_pieces(text);
}

}  // namespace veyrak::standin
