#include "svg2vorplex/xml_tokens.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/temp_dir.h"

namespace svg2vorplex {
namespace {

using Lines = std::vector<std::string>;

// One line per token: "<name a=v>", "</name>", "'text'", "!--text",
// "?target text", "!DOCTYPE name".
std::string describe(const Token& t) {
  switch (t.kind) {
    case TokenKind::kStartElement: {
      std::string s = "<" + std::string(t.name);
      for (const Attribute& a : t.attributes)
        s += " " + std::string(a.name) + "=" + std::string(a.value);
      return s + ">";
    }
    case TokenKind::kEndElement:
      return "</" + std::string(t.name) + ">";
    case TokenKind::kCharData:
      return "'" + std::string(t.text) + "'";
    case TokenKind::kComment:
      return "!--" + std::string(t.text);
    case TokenKind::kProcInst:
      return "?" + std::string(t.name) + " " + std::string(t.text);
    case TokenKind::kDirective:
      return "!DOCTYPE " + std::string(t.name);
  }
  return "?";
}

// The tokens that the reader hands out for `xml`, with expat's memory from
// `memory` when that is given; how readAll() ended, and `*err`.
ReadEnd pushedTokens(std::string_view xml, const ParserMemory* memory,
                  Lines* tokens, std::string* err) {
  struct Recorder : TokenSink {
    Lines* lines;
    void onToken(const Token& t) override { lines->push_back(describe(t)); }
  } recorder;
  recorder.lines = tokens;
  XmlTokens reader(memory);
  reader.loadBytes(xml);
  return reader.readAll(&recorder, err);
}

// Every token of `xml`, checking that reading succeeds.
Lines tokensOf(std::string_view xml, const ParserMemory* memory = nullptr) {
  Lines lines;
  std::string err;
  EXPECT_EQ(ReadEnd::kRead, pushedTokens(xml, memory, &lines, &err)) << err;
  return lines;
}

// expat's memory, refused from the `failAt`th request on (never when
// negative) and for any request over `largest` bytes.
struct FailingMemory {
  static inline long requests = 0;
  static inline long failAt = -1;
  static inline size_t largest = SIZE_MAX;
  static bool refuse(size_t size) {
    return (requests++ >= failAt && failAt >= 0) || size > largest;
  }
  static void* allocate(size_t size) {
    return refuse(size) ? nullptr : std::malloc(size);
  }
  static void* reallocate(void* bytes, size_t size) {
    return refuse(size) ? nullptr : std::realloc(bytes, size);
  }
  static void release(void* bytes) { std::free(bytes); }
};

const ParserMemory kFailingMemory{
    FailingMemory::allocate, FailingMemory::reallocate, FailingMemory::release};

TEST(XmlTokens, HandsOutWellFormedDocumentsInOrder) {
  const struct {
    std::string xml;
    Lines tokens;
  } cases[] = {
      {"<a x=\"1\" y='&lt;&#65;&#x42;'>t&amp;u<b/>v</a>",
       {"<a x=1 y=<AB>", "'t&u'", "<b>", "</b>", "'v'", "</a>"}},
      {"<a>1\r\n2&#13;&#10;3</a>", {"<a>", "'1\n2\r\n3'", "</a>"}},
      {"<a>x<![CDATA[y<&amp;]]>z<![CDATA[]]></a>",
       {"<a>", "'x'", "'y<&amp;'", "'z'", "''", "</a>"}},
      {"<?xml version='1.0' encoding='utf-8'?>\n<!DOCTYPE a>"
       "<?p d?><a><!--c--></a>\n",
       {"!DOCTYPE a", "?p d", "<a>", "!--c", "</a>"}},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>",
       {"<a>", "</a>"}},
      {"\xEF\xBB\xBF<a>\xC3\xA9</a>", {"<a>", "'\xC3\xA9'", "</a>"}},
      // A document type declaration adds no attributes and expands nothing
      // that the document does not use.
      {"<!DOCTYPE a [<!ATTLIST a d CDATA 'x'><!ENTITY e 'E'>]><a/>",
       {"!DOCTYPE a", "<a>", "</a>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.tokens, tokensOf(c.xml)) << c.xml;
}

TEST(XmlTokens, ReadsNamesWithoutNamespaces) {
  const struct {
    std::string xml;
    Lines tokens;
  } cases[] = {
      {"<s:svg xmlns:s='u' xmlns:x='v' x:width='5' height='6'/>",
       {"<svg s=u x=v width=5 height=6>", "</svg>"}},
      {"<svg xmlns='u' width='5'><rect/></svg>",
       {"<svg xmlns=u width=5>", "<rect>", "</rect>", "</svg>"}},
      // Prefixes that no declaration binds, and what follows them.
      {"<p:a q:b='1'><r:c/><d/></p:a>",
       {"<a b=1>", "<c>", "</c>", "<d>", "</d>", "</a>"}},
      {"<svg><use xlink:href='#a'/><rect/></svg>",
       {"<svg>", "<use href=#a>", "</use>", "<rect>", "</rect>", "</svg>"}},
      // Reserved prefixes bound, rebound or undeclared: plain attributes.
      {"<a xmlns:xmlns='u' xmlns:xml='v' xml:lang='en' xmlns:p=''/>",
       {"<a xmlns=u xml=v lang=en p=>", "</a>"}},
      {"<xmlns:a xml:b='1'/>", {"<a b=1>", "</a>"}},
      // Two colons, or nothing on one side: the whole name.
      {"<a:b:c d:e:f='1' g::h='2'/>", {"<a:b:c d:e:f=1 g::h=2>", "</a:b:c>"}},
      {"<:a b:='1' :c='2'/>", {"<:a b:=1 :c=2>", "</:a>"}},
      // One local name twice is no duplicate attribute.
      {"<a p:x='1' q:x='2' x='3'/>", {"<a x=1 x=2 x=3>", "</a>"}},
      // A declaration that a document type adds is not passed on either.
      {"<!DOCTYPE a [<!ATTLIST a xmlns:p CDATA 'u' p:w CDATA '1'>]><a/>",
       {"!DOCTYPE a", "<a>", "</a>"}},
      {"<?p:q d?><a/>", {"?p:q d", "<a>", "</a>"}},
  };
  for (const auto& c : cases) EXPECT_EQ(c.tokens, tokensOf(c.xml)) << c.xml;
}

TEST(XmlTokens, RunningOutOfMemoryIsNoEndOfTheDocument) {
  // Many elements and a long comment: expat's pools grow again and again.
  std::string xml = "<svg>";
  for (int i = 0; i < 40; ++i) xml += "<rect x='1' y='2'/>t&amp;";
  xml += "<!--" + std::string(100000, 'c') + "--><line/></svg>";
  Lines all;
  std::string err;
  ASSERT_EQ(ReadEnd::kRead, pushedTokens(xml, nullptr, &all, &err));
  const ParserMemory& memory = kFailingMemory;
  FailingMemory::failAt = -1;
  FailingMemory::requests = 0;
  Lines tokens;
  ASSERT_EQ(ReadEnd::kRead, pushedTokens(xml, &memory, &tokens, &err));
  EXPECT_EQ(all, tokens);
  const long requests = FailingMemory::requests;

  // Whichever request is refused, the reader either reads the whole
  // document or says that memory ran out: never a document cut short.
  int midway = 0;
  for (long n = 0; n <= requests; ++n) {
    FailingMemory::failAt = n;
    FailingMemory::requests = 0;
    tokens.clear();
    err.clear();
    const ReadEnd end = pushedTokens(xml, &memory, &tokens, &err);
    if (end == ReadEnd::kRead) {
      EXPECT_EQ(all, tokens) << "refused from request " << n;
    } else {
      EXPECT_EQ(ReadEnd::kNoMemory, end) << n;
      EXPECT_EQ("out of memory while parsing", err) << n;
      if (!tokens.empty()) ++midway;
    }
  }
  FailingMemory::failAt = -1;
  EXPECT_LT(0, midway) << "no request refused after the first token";
}

TEST(XmlTokens, MergesCharacterDataAcrossChunks) {
  // With references and line ends, and far longer than the pieces that a
  // document too large for expat's buffer is fed in.
  std::string body, merged;
  while (body.size() < 700 * 1024) {
    body += "ab&amp;&#99;\r\n";
    merged += "ab&c\n";
  }
  const std::string xml = "<t>" + body + "</t>";
  const Lines tokens = {"<t>", "'" + merged + "'", "</t>"};
  EXPECT_EQ(tokens, tokensOf(xml));
  // The same document when expat cannot hold it whole.
  FailingMemory::largest = 512 * 1024;
  EXPECT_EQ(tokens, tokensOf(xml, &kFailingMemory));
  EXPECT_EQ(tokens, tokensOf(xml + "<", &kFailingMemory));
  FailingMemory::largest = SIZE_MAX;
}

TEST(XmlTokens, StopsAtTheFirstMalformedPlace) {
  const struct {
    std::string xml;
    Lines tokens;  // all that comes before the error
  } cases[] = {
      {"", {}},
      {"<svg><rect/><rect/>",
       {"<svg>", "<rect>", "</rect>", "<rect>", "</rect>"}},
      // Text that the end of the input cuts off is text all the same ...
      {"<a>abc", {"<a>", "'abc'"}},
      {"<a>b<c>d&amp;\r\n", {"<a>", "'b'", "<c>", "'d&\n'"}},
      {"<a>abc\r", {"<a>", "'abc\n'"}},
      // ... unless something broken cuts it off first.
      {"<a>abc&am", {"<a>"}},
      {"<a>abc&#6", {"<a>"}},
      {"<a>abc\xC3", {"<a>"}},
      {"<a>abc<", {"<a>", "'abc'"}},
      {"<a>abc</", {"<a>", "'abc'"}},
      {"<a>abc]]>d", {"<a>"}},
      {"<a><![CDATA[abc", {"<a>"}},
      {"<a>t</b>", {"<a>", "'t'"}},  // text ended by a broken end tag
      {"<a>t<<b/></a>", {"<a>", "'t'"}},
      {"<a><b x=1/></a>", {"<a>"}},
      {"<a/><b/>", {"<a>", "</a>"}},
      {"<a/>text", {"<a>", "</a>"}},
      {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", {}},
      {"<?xml version=\"1.1\"?><a/>", {}},
      {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>", {}},
      // Bytes that are no UTF-8, whatever a byte-order mark says.
      {"<a>ok<b/>x\xFFy</a>", {"<a>", "'ok'", "<b>", "</b>"}},
      {"<a>\xC0\xAF</a>", {"<a>"}},      // overlong "/"
      {"<a>\xED\xA0\x80</a>", {"<a>"}},  // a surrogate
      {"<a x='\xE9'/>", {}},
      {std::string("\xFF\xFE<\0a\0/\0>\0", 10), {}},
      {std::string("\xFE\xFF\0<\0a\0/\0>", 10), {}},
      {std::string("<\0a\0/\0>\0", 8), {}},
      // Entity references beyond the five predefined ones.
      {"<a>t<b/>x&nbsp;y</a>", {"<a>", "'t'", "<b>", "</b>"}},
      {"<a><b v='&nbsp;'/></a>", {"<a>"}},
      {"<a>t<b v='x&nbsp;'/></a>", {"<a>", "'t'"}},
      {"<!DOCTYPE a [<!ENTITY e 'E'>]><a>x&e;</a>", {"!DOCTYPE a", "<a>"}},
      {"<!DOCTYPE a [<!ENTITY e '<b/>'>]><a>&e;</a>", {"!DOCTYPE a", "<a>"}},
      {"<!DOCTYPE a [<!ENTITY e 'E'>]><a>t<b v='1&e;'/></a>",
       {"!DOCTYPE a", "<a>", "'t'"}},
      {"<!DOCTYPE a [<!ENTITY e SYSTEM '/etc/hostname'>]><a>&e;</a>",
       {"!DOCTYPE a", "<a>"}},
      {"<!DOCTYPE a SYSTEM '/etc/x.dtd'><a>&e;</a>", {"!DOCTYPE a", "<a>"}},
      {"<!DOCTYPE a [<!ENTITY % p SYSTEM '/etc/x.dtd'> %p;]><a>&e;</a>",
       {"!DOCTYPE a", "<a>"}},
      {"<a>&#0;</a>", {"<a>"}},
      {"<a x='1' x='2'/>", {}},
      {"<a><b:c></b:d></a>", {"<a>", "<c>"}},  // the whole names differ
  };
  for (const auto& c : cases) EXPECT_EQ(c.tokens, tokensOf(c.xml)) << c.xml;
}

TEST(XmlTokens, LoadsAFileWholeOrSaysWhyNot) {
  namespace fs = std::filesystem;
  const fs::path dir = vptest::makeTempDir("vpxmlfile");
  // Over expat's first buffer, so that the room grows while it is read.
  std::string big = "<t>";
  for (int i = 0; i < 20000; ++i) big += "<r x='1'/>";
  big += "</t>";
  std::ofstream(dir / "big.svg", std::ios::binary) << big;
  std::ofstream(dir / "empty.svg", std::ios::binary);
  fs::create_directory(dir / "folder.svg");
  const struct {
    std::string name;
    bool loads;
    std::string document;  // or the error's start
  } cases[] = {
      {"big.svg", true, big},
      {"empty.svg", true, ""},
      {"missing.svg", false, "open "},
#ifndef _WIN32  // a directory opens there, and its read fails
      {"folder.svg", false, "read "},
#endif
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.name).string();
    XmlTokens reader;
    std::string err;
    EXPECT_EQ(c.loads, reader.loadFile(path, &err)) << c.name;
    if (c.loads) {
      EXPECT_EQ(c.document, reader.document()) << c.name;
    } else {
      EXPECT_EQ(c.document + path + ": ", err.substr(0, c.document.size() +
                                                         path.size() + 2))
          << err;
    }
  }
  XmlTokens reader;
  std::string err;
  ASSERT_TRUE(reader.loadFile((dir / "big.svg").string(), &err)) << err;
  struct Count : TokenSink {
    size_t starts = 0;
    void onToken(const Token& t) override {
      starts += t.kind == TokenKind::kStartElement;
    }
  } count;
  EXPECT_EQ(ReadEnd::kRead, reader.readAll(&count, &err)) << err;
  EXPECT_EQ(20001u, count.starts);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace svg2vorplex
