#pragma once
// BMFont's descriptor in the two other forms its tool writes, XML and binary
// (version 3), as the text form ImportBmFont reads.
#include <string>

#include "font_formats.h"

// The descriptor as text lines ("tag key=value ..."): a text descriptor as
// it is; XML's elements one a line, their attributes as pairs (the five
// predefined entities read); a binary one's info, common, pages and chars
// blocks as the lines they stand for. Error, when not empty, says what is
// wrong with a binary one.
struct BmFontText {
  Bytes Text;
  std::string Error;
};
BmFontText BmFontDescriptorText(const Bytes& descriptor);
