// A strict XML reader over an in-memory document that hands each token to
// a sink as it is read: expat underneath, always reading UTF-8, without
// namespace processing, never expanding a declared entity or loading
// anything from outside the document.
#ifndef VORPLEX_SVG2VORPLEX_XML_TOKENS_H_
#define VORPLEX_SVG2VORPLEX_XML_TOKENS_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace svg2vorplex {

enum class TokenKind {
  kStartElement,  // a self-closing element gives a start, then an end
  kEndElement,
  kCharData,  // references resolved; a CDATA section is a token of its own
  kComment,
  kProcInst,   // `name` is the target, `text` the rest
  kDirective,  // the document type declaration; `name` is its root name
};

// Names are local names: "a:b" is "b"; "a", ":b", "a:" and "a:b:c" stay
// whole. Namespace declarations are attributes like any other.
struct Attribute {
  std::string_view name;   // local name
  std::string_view value;  // references resolved
};

struct Token {
  TokenKind kind;
  std::string_view name;              // an element's local name; a PI's target
  std::string_view text;              // character data, comment or PI text
  std::vector<Attribute> attributes;  // a start element's, in document order
  // Only after keepPlaces():
  size_t offset = 0;        // a start or end tag's first byte in the document
  std::string_view markup;  // a start tag's bytes as written
};

// Where and why reading stopped before the end of the input.
struct XmlStop {
  bool early = false;  // at a place that is not well-formed, or at once
  size_t offset = 0;   // the byte it stopped at
  std::string reason;  // expat's words ("mismatched tag") or the reader's
};

// Receives the tokens of a document as they are read.
class TokenSink {
 public:
  // `token` is valid during the call only.
  virtual void onToken(const Token& token) = 0;

 protected:
  ~TokenSink() = default;
};

// The allocator that expat is given; the C library's unless one is named.
struct ParserMemory {
  void* (*allocate)(size_t size);
  void* (*reallocate)(void* bytes, size_t size);
  void (*release)(void* bytes);
};

// How a read of the document ended.
enum class ReadEnd {
  kRead,      // to the end of the input or its first malformed place
  kNoMemory,  // memory ran out: `*err` is "out of memory while parsing"
  kFailed,    // the file could not be read, or the parser could not go
              // on for a reason of its own: `*err` says why
};

// The reader of one document: first its input, a file or bytes, held once
// in the parser's own buffer; then readAll() reads it, as UTF-8 whatever a
// byte-order mark or the XML declaration says.
class XmlTokens {
 public:
  // `memory`, when given, must outlive the reader.
  explicit XmlTokens(const ParserMemory* memory = nullptr);
  ~XmlTokens();
  XmlTokens(const XmlTokens&) = delete;
  XmlTokens& operator=(const XmlTokens&) = delete;

  // The document is the whole file at `path`, read straight into the
  // parser's buffer. False with "open a.svg: <reason>" or "read a.svg:
  // <reason>"; call once, before readAll().
  bool loadFile(const std::string& path, std::string* err);

  // The document is a copy of `bytes`; call once, before readAll().
  void loadBytes(std::string_view bytes);

  // Reads the document in one pass and hands `sink` each token, in
  // document order, as it is complete. Call once.
  //
  // Reading ends at the end of the input and at the first place that is
  // not well-formed, with every token before that place handed out and
  // kRead. Text between two pieces of markup comes as one token; text that
  // runs to the end of the input too, but text cut short by an error is
  // not handed out. Errors include an XML declaration whose version is not
  // "1.0" or whose encoding is not UTF-8 (in any letter case), bytes that
  // are not UTF-8, and any entity reference other than &amp; &lt; &gt;
  // &quot; &apos; and character references; an undeclared prefix is none.
  //   "<a>x<![CDATA[y]]>&amp;z</a>" gives start a, "x", "y", "&z", end a
  //   "<p:a q:b='1'>t" gives start a with b=1, then "t"
  //
  // kNoMemory or kFailed, with `*err` saying why, when reading could not go
  // on for a reason that is not the document's; some tokens may have been
  // handed out by then.
  ReadEnd readAll(TokenSink* sink, std::string* err);

  // Makes readAll() give each start and end tag its place (Token::offset,
  // Token::markup), which costs a little for every tag.
  void keepPlaces();

  // The document's bytes, as readAll() reads them.
  std::string_view document() const;

  // After readAll(): where it stopped, when before the end of the input.
  const XmlStop& stop() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace svg2vorplex

#endif  // VORPLEX_SVG2VORPLEX_XML_TOKENS_H_
