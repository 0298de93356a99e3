#pragma once
// An XML reader that is pulled token by token, as Qt's stream reader is,
// over expat's push parser: expat reads the input a piece at a time and
// its tokens wait in a small queue until they are asked for, so a file of
// any size is read in little memory, and names, attributes and text are
// handed out as views without a string or a QString per token. Used for
// TMX maps, whose hundreds of thousands of objects Qt's reader takes
// several times as long to read. No namespace processing (TMX uses none),
// no external entities; expat refuses entity expansions that grow too much.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mapedit {

class XmlPullReader {
public:
    // Fills `data` with up to `size` bytes of the input: the count, 0 at
    // its end, -1 when reading failed.
    using Source = std::function<long(char* data, size_t size)>;
    enum class Token { StartElement, EndElement, Characters, EndOfDocument, Invalid };

    explicit XmlPullReader(Source source);
    ~XmlPullReader();
    XmlPullReader(const XmlPullReader&) = delete;
    XmlPullReader& operator=(const XmlPullReader&) = delete;

    Token readNext();
    // To the next start element within the current element: true there;
    // false at the current element's end (consumed), at an error or at the
    // end of the input.
    bool readNextStartElement();
    // After a start element: on to its end element.
    void skipCurrentElement();
    // After a start element: its text, child elements skipped, on to its end.
    std::string readElementText();

    // Of the current token; valid until the next call that reads on.
    std::string_view name() const;
    std::string_view text() const;
    std::optional<std::string_view> attribute(std::string_view name) const;

    bool atEnd() const { return token_ == Token::EndOfDocument || token_ == Token::Invalid; }
    bool hasError() const { return token_ == Token::Invalid; }
    // The input ended inside the document.
    bool endedEarly() const { return endedEarly_; }
    // The source failed (not the XML).
    bool readFailed() const { return readFailed_; }
    std::string errorString() const { return error_; }
    // Where the error was found.
    long lineNumber() const { return line_; }

private:
    struct Event {
        Token token;
        uint32_t name = 0, nameSize = 0; // or the text
        uint32_t firstAttribute = 0, attributes = 0;
    };
    struct Attribute {
        uint32_t name, nameSize, value, valueSize;
    };
    static void onStart(void* self, const char* name, const char** attributes);
    static void onEnd(void* self, const char* name);
    static void onText(void* self, const char* text, int size);
    uint32_t keep(const char* text, size_t size);
    // Parses the next piece of the input into the queue; false when there
    // is no more or it failed.
    bool refill();
    std::string_view view(uint32_t at, uint32_t size) const { return {chars_.data() + at, size}; }

    Source source_;
    struct Parser;
    std::unique_ptr<Parser> parser_;
    std::vector<char> piece_;
    std::string chars_; // names, attribute values and text of the queued tokens
    std::vector<Attribute> attributes_;
    std::vector<Event> queue_;
    size_t next_ = 0;   // the next event of the queue
    Event current_{Token::EndOfDocument};
    Token token_ = Token::Characters; // nothing read yet
    bool finished_ = false;           // the input's end was parsed
    bool endedEarly_ = false, readFailed_ = false;
    std::string error_;
    long line_ = 0;
};

} // namespace mapedit
