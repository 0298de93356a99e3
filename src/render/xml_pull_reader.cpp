/*
 * Turns expat's push callbacks into a pull reader. refill feeds the source's bytes to expat one
 * piece at a time, and the callbacks queue events whose names, texts and attributes are offsets
 * into one character buffer. readNext hands the queued events out one by one. Each refill clears
 * the queue and buffers, so views from name, text or attribute last only until the queue runs out.
 * A parse error queues an Invalid event after the tokens read before it.
 */
#include "render/xml_pull_reader.h"

#include <expat.h>

#include <cstring>

namespace mapedit {

struct XmlPullReader::Parser {
    XML_Parser p = XML_ParserCreate(nullptr);
    ~Parser() {
        if (p) XML_ParserFree(p);
    }
};

namespace {
// What expat parses at a time: large enough for few calls, small enough
// that its tokens stay in the cache until they are read.
constexpr size_t kPiece = size_t(256) << 10;
} // namespace

// The handlers reach the reader through the user data pointer, so the reader must stay at this
// address while it parses.
XmlPullReader::XmlPullReader(Source source) : source_(std::move(source)), parser_(std::make_unique<Parser>()) {
    XML_SetUserData(parser_->p, this);
    XML_SetElementHandler(parser_->p, &XmlPullReader::onStart, &XmlPullReader::onEnd);
    XML_SetCharacterDataHandler(parser_->p, &XmlPullReader::onText);
    piece_.resize(kPiece);
}

XmlPullReader::~XmlPullReader() = default;

// Offsets are returned rather than pointers because appending may move chars_.
uint32_t XmlPullReader::keep(const char* text, size_t size) {
    const auto at = uint32_t(chars_.size());
    chars_.append(text, size);
    return at;
}

void XmlPullReader::onStart(void* self, const char* name, const char** attributes) {
    auto& r = *static_cast<XmlPullReader*>(self);
    Event e{Token::StartElement};
    e.nameSize = uint32_t(std::strlen(name));
    e.name = r.keep(name, e.nameSize);
    e.firstAttribute = uint32_t(r.attributes_.size());
    // expat passes attributes as name, value pairs ending in a null pointer.
    for (const char** a = attributes; *a; a += 2) {
        const auto nameSize = uint32_t(std::strlen(a[0])), valueSize = uint32_t(std::strlen(a[1]));
        const uint32_t at = r.keep(a[0], nameSize);
        r.attributes_.push_back({at, nameSize, r.keep(a[1], valueSize), valueSize});
    }
    e.attributes = uint32_t(r.attributes_.size()) - e.firstAttribute;
    r.queue_.push_back(e);
}

void XmlPullReader::onEnd(void* self, const char*) {
    auto& r = *static_cast<XmlPullReader*>(self);
    // End events keep no name.
    Event e{Token::EndElement};
    r.queue_.push_back(e);
}

void XmlPullReader::onText(void* self, const char* text, int size) {
    auto& r = *static_cast<XmlPullReader*>(self);
    // expat hands text in pieces: consecutive ones are one token.
    if (!r.queue_.empty() && r.queue_.back().token == Token::Characters &&
        r.queue_.back().name + r.queue_.back().nameSize == r.chars_.size()) {
        // Text joins the last token only when that token was the last thing stored, so its
        // characters stay contiguous.
        r.keep(text, size_t(size));
        r.queue_.back().nameSize += uint32_t(size);
        return;
    }
    Event e{Token::Characters};
    e.nameSize = uint32_t(size);
    e.name = r.keep(text, size_t(size));
    r.queue_.push_back(e);
}

bool XmlPullReader::refill() {
    queue_.clear();
    attributes_.clear();
    chars_.clear();
    next_ = 0;
    while (queue_.empty() && !finished_) {
        const long got = source_(piece_.data(), piece_.size());
        // A failed read ends at once. refill returns false, and readNext turns that into Invalid
        // because readFailed_ is set.
        if (got < 0) {
            readFailed_ = true;
            error_ = "the file cannot be read";
            line_ = long(XML_GetCurrentLineNumber(parser_->p));
            return false;
        }
        // A read of zero bytes is the end of input and goes to expat as the final piece.
        finished_ = got == 0;
        if (XML_Parse(parser_->p, piece_.data(), int(got), finished_) == XML_STATUS_OK) continue;
        const XML_Error code = XML_GetErrorCode(parser_->p);
        // What only the input's end makes an error: the document was cut short.
        endedEarly_ = finished_ && (code == XML_ERROR_NO_ELEMENTS || code == XML_ERROR_UNCLOSED_TOKEN ||
                                    code == XML_ERROR_PARTIAL_CHAR || code == XML_ERROR_UNCLOSED_CDATA_SECTION);
        error_ = XML_ErrorString(code);
        line_ = long(XML_GetCurrentLineNumber(parser_->p));
        finished_ = true;
        readFailed_ = false;
        // The tokens before the fault are still read; the error comes after them.
        queue_.push_back({Token::Invalid});
        return true;
    }
    return !queue_.empty();
}

XmlPullReader::Token XmlPullReader::readNext() {
    // Invalid and EndOfDocument are final; every later call returns them again.
    if (token_ == Token::Invalid || token_ == Token::EndOfDocument) return token_;
    if (next_ >= queue_.size() && !refill()) {
        token_ = readFailed_ ? Token::Invalid : Token::EndOfDocument;
        return token_;
    }
    current_ = queue_[next_++];
    token_ = current_.token;
    return token_;
}

// Skips text. A false result at an EndElement means the current element has no further children.
bool XmlPullReader::readNextStartElement() {
    for (;;) {
        switch (readNext()) {
        case Token::StartElement: return true;
        case Token::EndElement:
        case Token::EndOfDocument:
        case Token::Invalid: return false;
        case Token::Characters: break;
        }
    }
}

void XmlPullReader::skipCurrentElement() {
    // Called on a StartElement, the depth count stops at its matching end, or at the document's
    // end or an error.
    for (int depth = 1; depth > 0;) {
        switch (readNext()) {
        case Token::StartElement: ++depth; break;
        case Token::EndElement: --depth; break;
        case Token::EndOfDocument:
        case Token::Invalid: return;
        case Token::Characters: break;
        }
    }
}

std::string XmlPullReader::readElementText() {
    std::string out;
    for (;;) {
        switch (readNext()) {
        case Token::Characters: out += text(); break;
        // Text inside child elements is skipped, so only the element's own text is joined. It is
        // copied because the views end with the next refill.
        case Token::StartElement: skipCurrentElement(); break;
        case Token::EndElement:
        case Token::EndOfDocument:
        case Token::Invalid: return out;
        }
    }
}

std::string_view XmlPullReader::name() const {
    return current_.token == Token::StartElement ? view(current_.name, current_.nameSize) : std::string_view{};
}

std::string_view XmlPullReader::text() const {
    return current_.token == Token::Characters ? view(current_.name, current_.nameSize) : std::string_view{};
}

std::optional<std::string_view> XmlPullReader::attribute(std::string_view name) const {
    if (current_.token != Token::StartElement) return std::nullopt;
    for (uint32_t i = 0; i < current_.attributes; ++i) {
        const Attribute& a = attributes_[current_.firstAttribute + i];
        // The first attribute with the name wins. An absent name, or a token that is not a start
        // element, gives nullopt.
        if (view(a.name, a.nameSize) == name) return view(a.value, a.valueSize);
    }
    return std::nullopt;
}

} // namespace mapedit
