#include "fuzz/pull_tokens.h"

#include <expat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "svg2vorplex/xml_rules.h"

namespace vpfuzz {
namespace {

using svg2vorplex::Attribute;
using svg2vorplex::equalsIgnoringCase;
using svg2vorplex::hasOnlyPlainReferences;
using svg2vorplex::localName;
using svg2vorplex::looksLikeUtf16;
using svg2vorplex::Token;
using svg2vorplex::TokenKind;

// How much of the document expat gets at a time: little, so that tokens
// and references fall across the edges of the pieces.
constexpr size_t kChunkSize = 61;

// A piece of the arena.
struct Span {
  size_t offset;
  size_t size;
};

// A token waiting to be handed out; its texts live in the arena.
struct Entry {
  TokenKind kind;
  Span name;
  Span text;
  size_t firstAttribute;
  size_t attributeCount;
};

struct AttributeEntry {
  Span name;
  Span value;
};

}  // namespace

struct PullTokens::Impl {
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
  Span storeName(std::string_view name) { return store(localName(name)); }
  std::string_view view(Span span) const {
    return std::string_view(arena.data() + span.offset, span.size);
  }

  void push(TokenKind kind, std::string_view name, std::string_view text) {
    enqueue(Entry{kind, store(name), store(text), 0, 0});
  }

  void enqueue(const Entry& entry) { queue.push_back(entry); }

  const Token& tokenOf(const Entry& entry) {
    token.kind = entry.kind;
    token.name = view(entry.name);
    token.text = view(entry.text);
    token.attributes.resize(entry.attributeCount);
    for (size_t i = 0; i < entry.attributeCount; ++i) {
      const AttributeEntry& a = attributes[entry.firstAttribute + i];
      Attribute& out = token.attributes[i];
      out.name = view(a.name);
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
  // markup that starts there, even when that markup is broken, and text
  // that runs to the end of the input ended there; any other text runs
  // into the broken place.
  void settleTextAtError() {
    if (!hasText || inCdata) return;
    const size_t at = static_cast<size_t>(XML_GetErrorByteIndex(parser));
    if (textEnd == data.size() || (data[textEnd] == '<' && at >= textEnd))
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
    me->push(TokenKind::kEndElement, localName(name), {});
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
    parser = XML_ParserCreate("UTF-8");
    if (parser == nullptr) std::abort();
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

PullTokens::PullTokens(std::string_view data) : impl_(new Impl) {
  Impl& me = *impl_;
  me.data = data;
  if (looksLikeUtf16(data)) {
    me.done = true;
    return;
  }
  me.createParser();
}

PullTokens::~PullTokens() {
  if (impl_->parser != nullptr) XML_ParserFree(impl_->parser);
}

const Token* PullTokens::next() {
  Impl& me = *impl_;
  if (me.head == me.queue.size()) me.refill();
  if (me.head == me.queue.size()) return nullptr;
  return &me.tokenOf(me.queue[me.head++]);
}

}  // namespace vpfuzz
