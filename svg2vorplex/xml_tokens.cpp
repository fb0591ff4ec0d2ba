#include "svg2vorplex/xml_tokens.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>

#include "common/input_file.h"
#include "common/large_pages.h"
#include "svg2vorplex/xml_rules.h"

namespace svg2vorplex {
namespace {

// How much of a document held outside expat's buffer expat gets at a time:
// expat copies what it is given, so feeding it whole would hold it twice.
constexpr size_t kChunkSize = 256 * 1024;

// True for the errors that say where a document breaks the rules of XML;
// they end the document. Every other error (no memory, a parser in a state
// it cannot go on from) says nothing about the document.
// XML_ERROR_AMPLIFICATION_LIMIT_BREACH counts as the document's: only a
// declared entity used in an attribute value can breach the limit here,
// and such a reference ends the document anyway.
bool isDocumentError(XML_Error code) {
  switch (code) {
    case XML_ERROR_SYNTAX:
    case XML_ERROR_NO_ELEMENTS:
    case XML_ERROR_INVALID_TOKEN:
    case XML_ERROR_UNCLOSED_TOKEN:
    case XML_ERROR_PARTIAL_CHAR:
    case XML_ERROR_TAG_MISMATCH:
    case XML_ERROR_DUPLICATE_ATTRIBUTE:
    case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
    case XML_ERROR_PARAM_ENTITY_REF:
    case XML_ERROR_UNDEFINED_ENTITY:
    case XML_ERROR_RECURSIVE_ENTITY_REF:
    case XML_ERROR_ASYNC_ENTITY:
    case XML_ERROR_BAD_CHAR_REF:
    case XML_ERROR_BINARY_ENTITY_REF:
    case XML_ERROR_ATTRIBUTE_EXTERNAL_ENTITY_REF:
    case XML_ERROR_MISPLACED_XML_PI:
    case XML_ERROR_UNKNOWN_ENCODING:
    case XML_ERROR_INCORRECT_ENCODING:
    case XML_ERROR_UNCLOSED_CDATA_SECTION:
    case XML_ERROR_ENTITY_DECLARED_IN_PE:
    case XML_ERROR_INCOMPLETE_PE:
    case XML_ERROR_XML_DECL:
    case XML_ERROR_TEXT_DECL:
    case XML_ERROR_PUBLICID:
    case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
      return true;
    default:
      return false;
  }
}

constexpr char kDeclaredEntity[] =
    "a reference to an entity that the document declares";

// What went wrong, for an error that is not the document's.
std::string readerTrouble(XML_Error code) {
  if (code == XML_ERROR_NO_MEMORY) return "out of memory while parsing";
  return std::string("the XML parser failed: ") + XML_ErrorString(code);
}

ReadEnd kindOfTrouble(XML_Error code) {
  return code == XML_ERROR_NO_MEMORY ? ReadEnd::kNoMemory : ReadEnd::kFailed;
}

}  // namespace

struct XmlTokens::Impl {
  std::string_view data;
  XML_Parser parser = nullptr;
  TokenSink* sink = nullptr;
  bool failed = false;  // a rule of ours broken; later callbacks are ignored
  bool hasDoctype = false;  // entities may be declared
  std::string trouble;      // why reading stopped, when not for the document
  ReadEnd troubleKind = ReadEnd::kRead;  // and of which kind
  XmlStop stop;             // where the document broke off, and why
  bool places = false;      // give each tag its place

  // The document when too large for expat's buffer.
  std::string ownRoom;
  char* roomBytes = nullptr;
  size_t roomSize = 0;
  size_t size = 0;  // of the document, at the start of the room

  // Character data not yet ended by markup. expat hands it out in many
  // pieces (at each reference, line end and chunk edge); they become one
  // token when the next markup starts.
  std::string text;
  bool hasText = false;
  bool inCdata = false;
  size_t textEnd = 0;  // offset in `data` just past the text read so far

  // The token being handed out, its texts viewing expat's own strings,
  // which live until the callback returns.
  Token token;

  // Only a start or end tag has its place; emit() keeps what the caller
  // set for an end tag.
  void emit(TokenKind kind, std::string_view name, std::string_view text) {
    token.kind = kind;
    token.name = name;
    token.text = text;
    token.attributes.clear();
    if (places) {
      token.markup = {};
      if (kind != TokenKind::kEndElement) token.offset = 0;
    }
    sink->onToken(token);
  }

  // Makes the pending character data a token of its own.
  void flushText() {
    if (!hasText) return;
    hasText = false;
    emit(TokenKind::kCharData, {}, text);
    text.clear();
  }

  // Stops at the present place. `textComplete` tells whether the pending
  // character data ended before that place (it is then still handed out)
  // or is cut short by it (it is dropped).
  void fail(bool textComplete, const char* why) {
    if (textComplete && !inCdata) flushText();
    stop = XmlStop{true, static_cast<size_t>(XML_GetCurrentByteIndex(parser)),
                   why};
    failed = true;
    XML_StopParser(parser, XML_FALSE);
  }

  // Once expat reports an error: text followed by "<" was ended by the
  // markup that starts there, even when that markup is broken, and text
  // that runs to the end of the input ended there; any other text runs
  // into the broken place.
  void settleTextAtError() {
    if (!hasText || inCdata) return;
    const size_t at = static_cast<size_t>(XML_GetErrorByteIndex(parser));
    if (textEnd == data.size() || (data[textEnd] == '<' && at >= textEnd))
      flushText();
  }

  // After expat reported an error: the document's errors end it, as if at
  // its end; any other is trouble.
  void settleError() {
    const XML_Error code = XML_GetErrorCode(parser);
    if (isDocumentError(code)) {
      settleTextAtError();
      stop = XmlStop{true, static_cast<size_t>(XML_GetErrorByteIndex(parser)),
                     XML_ErrorString(code)};
    } else {
      trouble = readerTrouble(code);
      troubleKind = kindOfTrouble(code);
    }
  }

  // Feeds `data` from outside expat's buffer, a chunk at a time.
  void feedChunks() {
    for (size_t fed = 0;;) {
      const size_t size = std::min(kChunkSize, data.size() - fed);
      const bool final = fed + size == data.size();
      const XML_Status status =
          XML_Parse(parser, data.data() + fed, static_cast<int>(size), final);
      fed += size;
      if (failed) return;
      if (status != XML_STATUS_OK) return settleError();
      if (final) return;
    }
  }

  char* room(size_t capacity);

  static Impl* self(void* userData) { return static_cast<Impl*>(userData); }

  // expat is C, which an exception must not cross: memory that runs out in
  // a callback (where no new handler ends the run) stops the parser
  // instead, and readAll() reports it.
  bool noMemory = false;
  template <auto handler, typename... Args>
  static void guarded(void* userData, Args... args) {
    try {
      handler(userData, args...);
    } catch (const std::bad_alloc&) {
      self(userData)->stopForMemory();
    } catch (const std::length_error&) {
      self(userData)->stopForMemory();
    }
  }
  void stopForMemory() {
    noMemory = true;
    failed = true;
    XML_StopParser(parser, XML_FALSE);
  }

  static void onXmlDecl(void* userData, const XML_Char* version,
                        const XML_Char* encoding, int /*standalone*/) {
    Impl* me = self(userData);
    if (me->failed) return;
    if (version == nullptr || std::strcmp(version, "1.0") != 0 ||
        (encoding != nullptr && !equalsIgnoringCase(encoding, "UTF-8")))
      me->fail(true,
               "the XML declaration asks for another version than 1.0 or "
               "another encoding than UTF-8");
  }

  static void onStart(void* userData, const XML_Char* name,
                      const XML_Char** atts) {
    Impl* me = self(userData);
    if (me->failed) return;
    // Without a document type declaration expat itself refuses every
    // entity but the five predefined ones, so only then is a tag checked.
    if (me->hasDoctype) {
      const auto at = static_cast<size_t>(XML_GetCurrentByteIndex(me->parser));
      const auto size =
          static_cast<size_t>(XML_GetCurrentByteCount(me->parser));
      if (!hasOnlyPlainReferences(me->data.substr(at, size)))
        return me->fail(true, kDeclaredEntity);
    }
    me->flushText();
    Token& token = me->token;
    token.kind = TokenKind::kStartElement;
    token.name = localName(name);
    token.text = {};
    token.attributes.clear();
    if (me->places) {
      token.offset = static_cast<size_t>(XML_GetCurrentByteIndex(me->parser));
      token.markup = me->data.substr(
          token.offset,
          static_cast<size_t>(XML_GetCurrentByteCount(me->parser)));
    }
    // Only the attributes written in the tag: a document type declaration
    // adds none.
    const int specified = XML_GetSpecifiedAttributeCount(me->parser);
    for (int i = 0; i + 1 < specified; i += 2)
      token.attributes.push_back({localName(atts[i]), atts[i + 1]});
    me->sink->onToken(token);
  }

  static void onEnd(void* userData, const XML_Char* name) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    if (me->places)
      me->token.offset =
          static_cast<size_t>(XML_GetCurrentByteIndex(me->parser));
    me->emit(TokenKind::kEndElement, localName(name), {});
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
    me->emit(TokenKind::kComment, {}, data);
  }

  static void onProcInst(void* userData, const XML_Char* target,
                         const XML_Char* data) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->flushText();
    me->emit(TokenKind::kProcInst, target, data);
  }

  static void onDoctype(void* userData, const XML_Char* doctypeName,
                        const XML_Char* /*sysid*/, const XML_Char* /*pubid*/,
                        int /*hasInternalSubset*/) {
    Impl* me = self(userData);
    if (me->failed) return;
    me->hasDoctype = true;
    me->flushText();
    me->emit(TokenKind::kDirective, doctypeName, {});
  }

  // With a default handler set, expat leaves references to declared
  // entities in character data unexpanded and reports them here or as
  // skipped entities: both are errors, inside the pending text.
  static void onDefault(void* userData, const XML_Char* s, int len) {
    Impl* me = self(userData);
    if (me->failed) return;
    if (len > 0 && s[0] == '&') me->fail(false, kDeclaredEntity);
  }

  static void onSkippedEntity(void* userData, const XML_Char* /*name*/,
                              int isParameterEntity) {
    Impl* me = self(userData);
    if (me->failed || isParameterEntity) return;
    me->fail(false, kDeclaredEntity);
  }

  // False when expat has no memory for a parser. No namespace processing:
  // a prefix is only part of a name, so an undeclared one is no error.
  bool createParser(const ParserMemory* memory) {
    if (memory == nullptr) {
      parser = XML_ParserCreate("UTF-8");
    } else {
      const XML_Memory_Handling_Suite suite{
          memory->allocate, memory->reallocate, memory->release};
      parser = XML_ParserCreate_MM("UTF-8", &suite, nullptr);
    }
    if (parser == nullptr) {
      trouble = readerTrouble(XML_ERROR_NO_MEMORY);
      troubleKind = ReadEnd::kNoMemory;
      return false;
    }
    XML_SetUserData(parser, this);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetXmlDeclHandler(parser, &guarded<onXmlDecl>);
    XML_SetElementHandler(parser, &guarded<onStart>, &guarded<onEnd>);
    XML_SetCharacterDataHandler(parser, &guarded<onCharacters>);
    XML_SetCdataSectionHandler(parser, &guarded<onCdataStart>,
                               &guarded<onCdataEnd>);
    XML_SetCommentHandler(parser, &guarded<onComment>);
    XML_SetProcessingInstructionHandler(parser, &guarded<onProcInst>);
    XML_SetStartDoctypeDeclHandler(parser, &guarded<onDoctype>);
    XML_SetDefaultHandler(parser, &guarded<onDefault>);
    XML_SetSkippedEntityHandler(parser, &guarded<onSkippedEntity>);
    return true;
  }
};

XmlTokens::XmlTokens(const ParserMemory* memory) : impl_(new Impl) {
  impl_->createParser(memory);
}

// `capacity` writable bytes in the parser's own buffer (or one of ours
// when expat has none that large) that hold what earlier rooms were given,
// up to the smaller capacity.
char* XmlTokens::Impl::room(size_t capacity) {
  Impl& me = *this;
  const size_t kept = std::min(capacity, me.roomSize);
  std::string old;
  if (me.roomBytes != nullptr && me.roomBytes != me.ownRoom.data())
    old.assign(me.roomBytes, kept);
  else
    old.swap(me.ownRoom);
  void* buffer =
      me.parser != nullptr && capacity <= static_cast<size_t>(INT_MAX)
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

bool XmlTokens::loadFile(const std::string& path, std::string* err) {
  vp::InputFile file;
  if (!file.open(path, err)) return false;
  // Read straight into the parser's buffer, sized from the file and grown
  // when the file turns out longer (or is no regular file).
  size_t capacity = 64 * 1024;
  if (const unsigned long long hint = file.sizeHint(); hint > 0)
    capacity = static_cast<size_t>(hint) + 1;
  char* bytes = impl_->room(capacity);
  size_t used = 0;
  for (;;) {
    if (used == capacity) {
      capacity *= 2;
      bytes = impl_->room(capacity);
    }
    const long long n = file.read(bytes + used, capacity - used, err);
    if (n < 0) return false;
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  impl_->size = used;
  return true;
}

void XmlTokens::loadBytes(std::string_view bytes) {
  // One byte spare, as for a file read whole.
  char* room = impl_->room(bytes.size() + 1);
  if (!bytes.empty()) std::memcpy(room, bytes.data(), bytes.size());
  impl_->size = bytes.size();
}

ReadEnd XmlTokens::readAll(TokenSink* sink, std::string* err) {
  Impl& me = *impl_;
  if (me.parser == nullptr) return *err = me.trouble, me.troubleKind;
  const size_t size = me.size;
  me.data = std::string_view(me.roomBytes, size);
  me.sink = sink;
  if (looksLikeUtf16(me.data)) {
    me.stop = XmlStop{true, 0, "the document is UTF-16; only UTF-8 is read"};
    return ReadEnd::kRead;
  }
  if (me.roomBytes != nullptr && me.roomBytes != me.ownRoom.data()) {
    // One final pass over expat's own buffer: expat then skips the line
    // and column count that it keeps up after every partial one.
    const XML_Status status =
        XML_ParseBuffer(me.parser, static_cast<int>(size), XML_TRUE);
    if (!me.failed && status != XML_STATUS_OK) me.settleError();
  } else {
    me.feedChunks();
  }
  if (me.noMemory) {
    me.trouble = readerTrouble(XML_ERROR_NO_MEMORY);
    me.troubleKind = ReadEnd::kNoMemory;
  }
  if (!me.trouble.empty()) return *err = me.trouble, me.troubleKind;
  return ReadEnd::kRead;
}

void XmlTokens::keepPlaces() { impl_->places = true; }

std::string_view XmlTokens::document() const {
  return {impl_->roomBytes, impl_->size};
}

const XmlStop& XmlTokens::stop() const { return impl_->stop; }

XmlTokens::~XmlTokens() {
  if (impl_->parser != nullptr) XML_ParserFree(impl_->parser);
}

}  // namespace svg2vorplex
