// A second XML token reader, kept to check the importer's: it pulls one
// token per call, feeding expat small pieces of the document and queueing
// the tokens of each, where the importer's reader pushes the tokens of the
// whole document in one pass. Both must hand out the same tokens.
#ifndef VORPLEX_FUZZ_PULL_TOKENS_H_
#define VORPLEX_FUZZ_PULL_TOKENS_H_

#include <memory>
#include <string_view>

#include "svg2vorplex/xml_tokens.h"

namespace vpfuzz {

class PullTokens {
 public:
  // Reads `data`, which must outlive the reader, by the rules of
  // svg2vorplex::XmlTokens::readAll.
  explicit PullTokens(std::string_view data);
  ~PullTokens();
  PullTokens(const PullTokens&) = delete;
  PullTokens& operator=(const PullTokens&) = delete;

  // The next token in document order, valid until the next call; nullptr at
  // the end of the input, at the first place that is not well-formed, and
  // at every call after either.
  const svg2vorplex::Token* next();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vpfuzz

#endif  // VORPLEX_FUZZ_PULL_TOKENS_H_
