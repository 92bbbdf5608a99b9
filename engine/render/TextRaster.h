#pragma once
// Text to texture through SDL_ttf: UTF-8, several lines, Chinese through the
// CJK font. Fonts are looked up by file and kept open, one per file (mapped
// into memory), switched to the size each text asks for.
#include <string>

#include "engine/render/Renderer.h"

namespace eng {

enum class TextAlign { LEFT, CENTER, RIGHT };

struct TextStyle {
  std::string fontFile;  // asset path, a file name under fonts/, or an absolute path; empty: the default
  float size = 24;       // pixels
  TextAlign align = TextAlign::CENTER;
  int wrapWidth = 0;     // pixels; 0 breaks lines only at '\n'
};

// The text in white with straight alpha (tint it with vertex colours).
// Null for empty text or when no font can be opened (logged once). The last
// 64 texts drawn are kept: the same text in the same style again is the
// same texture.
Texture* renderText(const std::string& utf8, const TextStyle& style);

// The font file a style's fontFile resolves to: the file itself, else
// fonts/<file>, else a bare file name in the system's TrueType folders
// (/usr/share/fonts/truetype/<family>/<file>), else the default font — the first .ttf/.ttc/.otf under the
// asset root's fonts/ folder, else the system's WenQuanYi Micro Hei. Empty
// when no font exists. A text with characters its font lacks falls back to
// the CJK font for that text.
std::string resolveFontFile(const std::string& fontFile);

// Closes every cached font and forgets what font names resolved to and the
// texts kept (tests; fonts reopen on demand).
void clearFontCache();

}  // namespace eng
