#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Marks a text of a Qt-free layer with its context. lupdate reads it as QT_TRANSLATE_NOOP (and
// the counted form as QT_TRANSLATE_N_NOOP; the build tells it so), so both arguments are
// literals. The source is the Russian text, with %1…%9 where its arguments go and %n where
// the count goes.
#define CUREDIT_TEXT(context, source) \
    ::curedit::TextKey { context, source }
// A text that depends on a count: the Russian forms for one, few and many, separated by '|',
// as "%n кадр|%n кадра|%n кадров".
#define CUREDIT_COUNTED_TEXT(context, source) \
    ::curedit::TextKey { context, source }

namespace curedit {

struct TextKey {
    const char* context;
    const char* source;
};

// A text for the user as the Qt-free layers make it: what to say and what to put in it, not
// yet in any language. The layer that shows it calls shown(), so that the text is in the
// language the program speaks at that moment, and a name given as an argument is never read
// as part of the text (a file called "%1" stays "%1").
class Text {
  public:
    Text() = default;
    Text(TextKey key, std::vector<Text> arguments = {});
    // The counted form: key from CUREDIT_COUNTED_TEXT; %n stands for count.
    Text(TextKey key, std::int64_t count, std::vector<Text> arguments = {});

    // A text that is never translated: a name, a number, a system's own message.
    static Text verbatim(std::string text);
    static Text number(std::int64_t value);

    bool empty() const { return key_.source == nullptr && verbatim_.empty(); }
    // The whole text in the program's language (UTF-8).
    std::string shown() const;

  private:
    TextKey key_{nullptr, nullptr};
    std::string verbatim_;
    std::int64_t count_ = -1;  // -1: not a counted text
    std::vector<Text> arguments_;
};

}  // namespace curedit
