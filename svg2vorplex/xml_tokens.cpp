#include "svg2vorplex/xml_tokens.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

#include "common/large_pages.h"

namespace svg2vorplex {
namespace {

// How much of the document expat gets at a time: expat copies what it is
// given, so feeding the whole document would hold it twice.
constexpr size_t kChunkSize = 256 * 1024;

// Between namespace name and local name in expat's names. XML 1.0 allows
// no U+0001, not even as a character reference, so it never occurs in a
// name or a namespace name.
constexpr char kSeparator = '\x01';

// A piece of the arena.
struct Span {
  size_t offset;
  size_t size;
};

// A name split as it is stored: namespace name and local name.
struct NameSpans {
  Span space;
  Span local;
};

// A token waiting to be handed out; its texts live in the arena.
struct Entry {
  TokenKind kind;
  NameSpans name;
  Span text;
  size_t firstAttribute;
  size_t attributeCount;
};

struct AttributeEntry {
  NameSpans name;
  Span value;
};

bool equalsIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && *b != '\0'; ++a, ++b) {
    const auto lower = [](char c) {
      return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (lower(*a) != lower(*b)) return false;
  }
  return *a == *b;
}

// True when every reference in the raw bytes of a start tag is a character
// reference or one of the five predefined entities. expat expands declared
// entities in attribute values whatever the handlers say, so the tag's own
// bytes decide. expat has checked the tag's syntax by now: each "&" starts
// a complete reference.
bool hasOnlyPlainReferences(std::string_view tag) {
  static constexpr std::string_view kPredefined[] = {"amp;", "lt;", "gt;",
                                                     "quot;", "apos;"};
  for (size_t at = tag.find('&'); at != std::string_view::npos;
       at = tag.find('&', at + 1)) {
    const std::string_view rest = tag.substr(at + 1);
    if (!rest.empty() && rest[0] == '#') continue;
    if (std::none_of(
            std::begin(kPredefined), std::end(kPredefined),
            [&](std::string_view p) { return rest.substr(0, p.size()) == p; }))
      return false;
  }
  return true;
}

}  // namespace

struct XmlTokens::Impl {
  std::string_view data;
  XML_Parser parser = nullptr;
  size_t fed = 0;       // bytes of `data` handed to expat so far
  bool done = false;    // expat has seen the end of the input or an error
  bool failed = false;  // a rule of ours broken; later callbacks are ignored

  // Tokens of the last chunk, handed out from `head` on.
  std::string arena;
  std::vector<Entry> queue;
  std::vector<AttributeEntry> attributes;
  size_t head = 0;
  TokenSink* sink = nullptr;  // when set, each token goes out at once

  // The pushing reader's document when too large for expat's buffer.
  std::string ownRoom;
  char* roomBytes = nullptr;
  size_t roomSize = 0;

  // Character data not yet ended by markup. expat hands it out in many
  // pieces (at each reference, line end and chunk edge); they become one
  // token when the next markup starts.
  std::string text;
  bool hasText = false;
  bool inCdata = false;
  size_t textEnd = 0;  // offset in `data` just past the text read so far

  Token token;  // what next() handed out last

  Span store(std::string_view s) {
    Span span{arena.size(), s.size()};
    arena.append(s);
    return span;
  }
  // Stores expat's "namespace<separator>local" (or a plain name) as its
  // two parts. There is at most one separator: no namespace name holds it.
  NameSpans storeName(std::string_view full) {
    const Span all = store(full);
    const size_t cut = full.find(kSeparator);
    if (cut == std::string_view::npos) return {{all.offset, 0}, all};
    return {{all.offset, cut}, {all.offset + cut + 1, all.size - cut - 1}};
  }
  std::string_view view(Span span) const {
    return std::string_view(arena.data() + span.offset, span.size);
  }

  void push(TokenKind kind, std::string_view name, std::string_view text) {
    enqueue(Entry{kind, storeName(name), store(text), 0, 0});
  }

  void enqueue(const Entry& entry) {
    queue.push_back(entry);
    if (sink == nullptr) return;
    sink->onToken(tokenOf(entry));
    arena.clear();
    queue.clear();
    attributes.clear();
  }

  const Token& tokenOf(const Entry& entry) {
    token.kind = entry.kind;
    token.space = view(entry.name.space);
    token.name = view(entry.name.local);
    token.text = view(entry.text);
    token.attributes.resize(entry.attributeCount);
    for (size_t i = 0; i < entry.attributeCount; ++i) {
      const AttributeEntry& a = attributes[entry.firstAttribute + i];
      Attribute& out = token.attributes[i];
      out.space = view(a.name.space);
      out.name = view(a.name.local);
      out.value = view(a.value);
    }
    return token;
  }

  // Makes the pending character data a token of its own.
  void flushText() {
    if (!hasText) return;
    push(TokenKind::kCharData, "", text);
    text.clear();
    hasText = false;
  }

  // Stops at the present place. `textComplete` tells whether the pending
  // character data ended before that place (it is then still handed out)
  // or is cut short by it (it is dropped).
  void fail(bool textComplete) {
    if (textComplete && !inCdata) flushText();
    failed = true;
    XML_StopParser(parser, XML_FALSE);
  }

  // Once expat reports an error: text followed by "<" was ended by the
  // markup that starts there, even when that markup is broken; any other
  // text runs into the broken place.
  void settleTextAtError() {
    const size_t at = static_cast<size_t>(XML_GetErrorByteIndex(parser));
    if (hasText && !inCdata && textEnd < data.size() && data[textEnd] == '<' &&
        at >= textEnd)
      flushText();
  }

  // Feeds chunks to expat until it yields a token or the input ends.
  void refill() {
    arena.clear();
    queue.clear();
    attributes.clear();
    head = 0;
    while (queue.empty() && !done) {
      const size_t size = std::min(kChunkSize, data.size() - fed);
      const bool final = fed + size == data.size();
      const XML_Status status =
          XML_Parse(parser, data.data() + fed, static_cast<int>(size), final);
      fed += size;
      if (failed) {
        done = true;
      } else if (status != XML_STATUS_OK) {
        settleTextAtError();
        done = true;
      } else if (final) {
        done = true;  // nothing but markup can follow the root element
      }
    }
  }

  static Impl* self(void* userData) { return static_cast<Impl*>(userData); }

  static void onXmlDecl(void* userData, const XML_Char* version,
                        const XML_Char* encoding, int /*standalone*/) {
    Impl* me = self(userData);
    if (me->failed) return;
    if (version == nullptr || std::strcmp(version, "1.0") != 0 ||
        (encoding != nullptr && !equalsIgnoringCase(encoding, "UTF-8")))
      me->fail(true);
  }

  static void onStart(void* userData, const XML_Char* name,
                      const XML_Char** atts) {
    Impl* me = self(userData);
    if (me->failed) return;
    const auto at = static_cast<size_t>(XML_GetCurrentByteIndex(me->parser));
    const auto size = static_cast<size_t>(XML_GetCurrentByteCount(me->parser));
    if (!hasOnlyPlainReferences(me->data.substr(at, size)))
      return me->fail(true);
    me->flushText();
    Entry entry{TokenKind::kStartElement, me->storeName(name), {}, 0, 0};
    entry.firstAttribute = me->attributes.size();
    // Only the attributes written in the tag: a document type declaration
    // adds none.
    const int specified = XML_GetSpecifiedAttributeCount(me->parser);
    for (int i = 0; i + 1 < specified; i += 2)
      me->attributes.push_back(
          {me->storeName(atts[i]), me->store(atts[i + 1])});
    entry.attributeCount = me->attributes.size() - entry.firstAttribute;
    me->enqueue(entry);
  }

  static void onEnd(void* userData, const XML_Char* name) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->push(TokenKind::kEndElement, name, {});
  }

  static void onCharacters(void* userData, const XML_Char* s, int len) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->text.append(s, static_cast<size_t>(len));
    me->hasText = true;
    me->textEnd = static_cast<size_t>(XML_GetCurrentByteIndex(me->parser) +
                                      XML_GetCurrentByteCount(me->parser));
  }

  static void onCdataStart(void* userData) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->inCdata = true;
    me->hasText = true;  // an empty section is a token too
  }

  static void onCdataEnd(void* userData) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->inCdata = false;
    me->flushText();
  }

  static void onComment(void* userData, const XML_Char* data) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->push(TokenKind::kComment, "", data);
  }

  static void onProcInst(void* userData, const XML_Char* target,
                         const XML_Char* data) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->push(TokenKind::kProcInst, target, data);
  }

  static void onDoctype(void* userData, const XML_Char* doctypeName,
                        const XML_Char* /*sysid*/, const XML_Char* /*pubid*/,
                        int /*hasInternalSubset*/) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->push(TokenKind::kDirective, doctypeName, {});
  }

  // With a default handler set, expat leaves references to declared
  // entities in character data unexpanded and reports them here or as
  // skipped entities: both are errors, inside the pending text.
  static void onDefault(void* userData, const XML_Char* s, int len) {
    Impl* me = self(userData);
    if (me->failed) return;
    if (len > 0 && s[0] == '&') me->fail(false);
  }

  static void onSkippedEntity(void* userData, const XML_Char* /*name*/,
                              int isParameterEntity) {
    Impl* me = self(userData);
    if (me->failed || isParameterEntity) return;
    me->fail(false);
  }

  void createParser() {
    parser = XML_ParserCreateNS("UTF-8", kSeparator);
    XML_SetUserData(parser, this);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetXmlDeclHandler(parser, onXmlDecl);
    XML_SetElementHandler(parser, onStart, onEnd);
    XML_SetCharacterDataHandler(parser, onCharacters);
    XML_SetCdataSectionHandler(parser, onCdataStart, onCdataEnd);
    XML_SetCommentHandler(parser, onComment);
    XML_SetProcessingInstructionHandler(parser, onProcInst);
    XML_SetStartDoctypeDeclHandler(parser, onDoctype);
    XML_SetDefaultHandler(parser, onDefault);
    XML_SetSkippedEntityHandler(parser, onSkippedEntity);
  }
};

namespace {

// expat guesses UTF-16 from a byte-order mark or a NUL in the first two
// bytes even when told UTF-8. Such bytes are no UTF-8 XML: stop at once.
bool looksLikeUtf16(std::string_view data) {
  const auto byte = [&](size_t i) {
    return static_cast<unsigned char>(data[i]);
  };
  return data.size() >= 2 &&
         (byte(0) == 0xFE || byte(0) == 0xFF || byte(0) == 0 || byte(1) == 0);
}

}  // namespace

XmlTokens::XmlTokens(std::string_view data) : impl_(new Impl) {
  Impl& me = *impl_;
  me.data = data;
  if (looksLikeUtf16(data)) {
    me.done = true;
    return;
  }
  me.createParser();
}

XmlTokens::XmlTokens() : impl_(new Impl) { impl_->createParser(); }

char* XmlTokens::room(size_t capacity) {
  Impl& me = *impl_;
  const size_t kept = std::min(capacity, me.roomSize);
  std::string old;
  if (me.roomBytes != nullptr && me.roomBytes != me.ownRoom.data())
    old.assign(me.roomBytes, kept);
  else
    old.swap(me.ownRoom);
  void* buffer = capacity <= static_cast<size_t>(INT_MAX)
                     ? XML_GetBuffer(me.parser, static_cast<int>(capacity))
                     : nullptr;
  if (buffer == nullptr) {
    me.ownRoom = std::move(old);
    me.ownRoom.resize(capacity);
    me.roomBytes = me.ownRoom.data();
  } else {
    me.roomBytes = static_cast<char*>(buffer);
    vp::adviseLargePages(me.roomBytes, capacity);
    std::memcpy(me.roomBytes, old.data(), std::min(kept, old.size()));
  }
  me.roomSize = capacity;
  return me.roomBytes;
}

void XmlTokens::readAll(size_t size, TokenSink* sink) {
  Impl& me = *impl_;
  me.data = std::string_view(me.roomBytes, size);
  me.sink = sink;
  if (looksLikeUtf16(me.data)) return;
  if (me.roomBytes != nullptr && me.roomBytes != me.ownRoom.data()) {
    // One final pass over expat's own buffer: expat then skips the line
    // and column count that it keeps up after every partial one.
    const XML_Status status =
        XML_ParseBuffer(me.parser, static_cast<int>(size), XML_TRUE);
    if (!me.failed && status != XML_STATUS_OK) me.settleTextAtError();
    me.done = true;
  } else {
    me.refill();
  }
}

XmlTokens::~XmlTokens() {
  if (impl_->parser != nullptr) XML_ParserFree(impl_->parser);
}

const Token* XmlTokens::next() {
  Impl& me = *impl_;
  if (me.head == me.queue.size()) me.refill();
  if (me.head == me.queue.size()) return nullptr;
  return &me.tokenOf(me.queue[me.head++]);
}

}  // namespace svg2vorplex
