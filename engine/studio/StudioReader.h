#pragma once
// Reads our studio scene format (XML, see docs/studio-format.md) into a
// StudioDoc. Pure: no nodes, no files other than the text given.
#include <string>

#include "engine/particles/AttributeReader.h"
#include "engine/studio/StudioDoc.h"

namespace eng {

// On failure returns false and `error` names the first problem with its line.
bool parseStudioText(const std::string& text, StudioDoc& out, std::string& error);

// The <timeline> element (TimelineReader.cpp).
void readTimeline(const pugi::xml_node& el, const std::string& text, const LineIndex& lines, TimelineData& out,
                  ParseError& err);

}  // namespace eng
