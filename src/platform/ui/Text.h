// A UI text label in DejaVu Sans (or its bold): UTF-8 text laid out in its rect with an
// alignment, word wrapping, line spacing and optional best fit (shrinks to fit the rect).
// Text past the rect's bottom still draws. Main thread only.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>
#include <vector>

namespace platform {

class Font;

class Text : public Graphic {
public:
    enum class Anchor {
        UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
        MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
        LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
    };

    Text();

    const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    int FontSize() const { return _fontSize; }  // canvas units per em
    void SetFontSize(int size) { _fontSize = size > 0 ? size : 1; }
    Anchor Alignment() const { return _alignment; }
    void SetAlignment(Anchor a) { _alignment = a; }
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { _bold = bold; }
    // Breaks lines at spaces (inside a word when one word is too long); off: one line per '\n'.
    bool Wrap() const { return _wrap; }
    void SetWrap(bool wrap) { _wrap = wrap; }
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }
    bool BestFit() const { return _bestFit; }
    void SetBestFit(bool value) { _bestFit = value; }
    void SetBestFitRange(int minSize, int maxSize) { _resizeTextMinSize = minSize; _resizeTextMaxSize = maxSize; }

    // Size of the text unwrapped (width) and as wrapped in the current rect (height), canvas units.
    float PreferredWidth();
    float PreferredHeight();
    // The size drawn: FontSize, or what best fit chose.
    int RenderedFontSize();
    // Lines as laid out in the current rect.
    int LineCount();

    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    void VisitFields(FieldVisitor& v) override;

    struct PlacedGlyph {
        char32_t cp;
        float x, baseline; // pen position on the baseline, local rect units
        int line;
    };

private:
    struct Layout {
        std::vector<PlacedGlyph> glyphs;
        std::vector<float> lineWidths;
        int lines = 0;
        float width = 0;  // widest line
        float height = 0; // ascent of the first line to descent of the last
        int fontSize = 0;
    };
    Font* GetFont() const;
    // Lays the text out at `size` in a box `width` wide (wrapping when on); glyphs relative to
    // the top-left, baselines negative.
    void Measure(int size, float width, bool wrap, Layout& out) const;
    const Layout& LayoutFor(const Rect& rect);

    std::string _text;
    int _fontSize = 36;
    Anchor _alignment = Anchor::UpperLeft;
    bool _bold = false;
    bool _wrap = true;
    float _lineSpacing = 1;
    bool _bestFit = false;
    int _resizeTextMinSize = 10;
    int _resizeTextMaxSize = 40;

    // Cache: the layout is redone only when what it depends on changes.
    Layout _layout;
    std::string _cachedText;
    float _cachedWidth = -1, _cachedHeight = -1, _cachedSpacing = 0;
    int _cachedSize = -1, _cachedMin = 0, _cachedMax = 0;
    Anchor _cachedAlignment = Anchor::UpperLeft;
    bool _cachedBold = false, _cachedWrap = false, _cachedBestFit = false;
};

} // namespace platform
