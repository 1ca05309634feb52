// The PDF export on cairo: cairo finds the font through fontconfig, embeds subsets
// of it and writes a ToUnicode map from the text it was given, so that the text of
// the PDF copies and searches as it was written, Chinese included.
#include "reports/ReportExport.h"

#include "document/FileError.h"

#include "base/LibraryFunctions.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <new>

namespace nomenta {

namespace {

// Cairo is loaded when the first PDF is written, not with the program.
// clang-format off
#define NOMENTA_CAIRO_FUNCTIONS(F) \
    F(cairo_arc) F(cairo_clip) F(cairo_create) F(cairo_destroy) F(cairo_fill) F(cairo_font_extents) \
    F(cairo_line_to) F(cairo_move_to) F(cairo_new_sub_path) F(cairo_pdf_surface_create_for_stream) \
    F(cairo_pdf_surface_set_metadata) F(cairo_rectangle) F(cairo_restore) F(cairo_save) F(cairo_scale) \
    F(cairo_select_font_face) F(cairo_set_font_size) F(cairo_set_line_width) F(cairo_set_source_rgb) \
    F(cairo_show_page) F(cairo_show_text) F(cairo_status) F(cairo_status_to_string) F(cairo_stroke) \
    F(cairo_surface_destroy) F(cairo_surface_finish) F(cairo_surface_status) F(cairo_text_extents)
// clang-format on
struct TCairoFunctions {
    NOMENTA_CAIRO_FUNCTIONS(NOMENTA_LIBRARY_FUNCTION)
    static void Bind(TLibraryBinder& bind, TCairoFunctions& f) { NOMENTA_CAIRO_FUNCTIONS(NOMENTA_BIND_FUNCTION) }
};

constexpr double kPointsPerMillimetre = 72 / 25.4;

// No exception may pass through cairo: memory running out here is cairo's own no-memory
// status, which the export then reports.
cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
    auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
    try {
        bytes->insert(bytes->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
    return CAIRO_STATUS_SUCCESS;
}

struct TCairoDeleter {
    const TCairoFunctions* Cairo = nullptr;
    void operator()(cairo_t* cr) const { Cairo->cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { Cairo->cairo_surface_destroy(surface); }
};

void SetColour(const TCairoFunctions& cairo, cairo_t* cr, const TColour& colour) {
    cairo.cairo_set_source_rgb(cr, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

void DrawText(const TCairoFunctions& cairo, cairo_t* cr, const std::string& family, const TPageItem& item) {
    if (item.Text.empty())
        return;
    cairo.cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                 item.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo.cairo_set_font_size(cr, item.FontPoints / kPointsPerMillimetre);
    cairo_font_extents_t font;
    cairo.cairo_font_extents(cr, &font);
    cairo_text_extents_t text;
    cairo.cairo_text_extents(cr, item.Text.c_str(), &text);
    double x = item.Box.Left;
    if (item.Align == TTextAlign::Centre)
        x += (item.Box.Width - text.x_advance) / 2;
    else if (item.Align == TTextAlign::Right)
        x += item.Box.Width - text.x_advance;
    const double baseline = item.Box.Top + (item.Box.Height - (font.ascent + font.descent)) / 2 + font.ascent;
    cairo.cairo_save(cr);
    if (item.ClipToColumn) {
        cairo.cairo_rectangle(cr, item.Box.Left, item.Box.Top - item.Box.Height, item.Box.Width, 3 * item.Box.Height);
        cairo.cairo_clip(cr);
    }
    SetColour(cairo, cr, item.Colour);
    cairo.cairo_move_to(cr, x, baseline);
    cairo.cairo_show_text(cr, item.Text.c_str());
    cairo.cairo_restore(cr);
}

// The company's mark: its name in a framed box, drawn to the box's size.
void DrawLogo(const TCairoFunctions& cairo, cairo_t* cr, const std::string& family, const TBox& box) {
    const TColour blue{0, 51, 153};
    SetColour(cairo, cr, blue);
    cairo.cairo_set_line_width(cr, 0.35);
    cairo.cairo_rectangle(cr, box.Left, box.Top, box.Width, box.Height);
    cairo.cairo_stroke(cr);
    cairo.cairo_rectangle(cr, box.Left, box.Top, box.Height, box.Height);
    cairo.cairo_fill(cr);
    const char* name = "ORVANEX SECURITY SYSTEMS";
    cairo.cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo.cairo_set_font_size(cr, box.Height * 0.55);
    cairo_text_extents_t text;
    cairo.cairo_text_extents(cr, name, &text);
    const double room = box.Width - box.Height - 2;
    if (text.x_advance > room)
        cairo.cairo_set_font_size(cr, box.Height * 0.55 * room / text.x_advance);
    cairo.cairo_text_extents(cr, name, &text);
    cairo.cairo_move_to(cr, box.Left + box.Height + 1 + (room - text.x_advance) / 2,
                        box.Top + box.Height / 2 - text.y_bearing - text.height / 2);
    cairo.cairo_show_text(cr, name);
    cairo.cairo_set_source_rgb(cr, 1, 1, 1);
    // The text leaves the current point at its end: the ring starts a path of its own.
    cairo.cairo_new_sub_path(cr);
    cairo.cairo_arc(cr, box.Left + box.Height / 2, box.Top + box.Height / 2, box.Height * 0.28, 0, 6.2832);
    cairo.cairo_set_line_width(cr, box.Height * 0.12);
    cairo.cairo_stroke(cr);
}

void DrawItem(const TCairoFunctions& cairo, cairo_t* cr, const std::string& family, const TPageItem& item) {
    switch (item.Kind) {
    case TItemKind::Text:
        DrawText(cairo, cr, family, item);
        break;
    case TItemKind::Line:
        SetColour(cairo, cr, item.Colour);
        cairo.cairo_set_line_width(cr, item.LineWidth);
        cairo.cairo_move_to(cr, item.Box.Left, item.Box.Top + item.LineWidth / 2);
        cairo.cairo_line_to(cr, item.Box.Left + item.Box.Width, item.Box.Top + item.LineWidth / 2);
        cairo.cairo_stroke(cr);
        break;
    case TItemKind::FillRect:
        SetColour(cairo, cr, item.Colour);
        cairo.cairo_rectangle(cr, item.Box.Left, item.Box.Top, item.Box.Width, item.Box.Height);
        cairo.cairo_fill(cr);
        break;
    case TItemKind::Logo:
        DrawLogo(cairo, cr, family, item.Box);
        break;
    }
}

} // namespace

bool PdfSupported() {
    return true;
}

bool PdfExport(const TReportLayout& layout, const std::string& fontFamily, std::vector<std::uint8_t>& pdf,
               std::string& error) {
    pdf.clear();
    const TCairoFunctions* loaded = LibraryFunctions<TCairoFunctions>(NOMENTA_CAIRO_LIBRARY, error);
    if (loaded == nullptr)
        return false;
    const TCairoFunctions& cairo = *loaded;
    std::unique_ptr<cairo_surface_t, TCairoDeleter> surface(
        cairo.cairo_pdf_surface_create_for_stream(Collect, &pdf, layout.PageWidth * kPointsPerMillimetre,
                                                  layout.PageHeight * kPointsPerMillimetre),
        TCairoDeleter{&cairo});
    cairo.cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Label report");
    cairo.cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Touchscreen Nomenta");
    {
        std::unique_ptr<cairo_t, TCairoDeleter> cr(cairo.cairo_create(surface.get()), TCairoDeleter{&cairo});
        cairo.cairo_scale(cr.get(), kPointsPerMillimetre, kPointsPerMillimetre);
        for (const TReportPage& page : layout.Pages) {
            for (const TReportBand& band : page.Bands)
                for (const TPageItem& item : band.Items)
                    DrawItem(cairo, cr.get(), fontFamily, item);
            cairo.cairo_show_page(cr.get());
        }
        if (const cairo_status_t status = cairo.cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS) {
            error =
                status == CAIRO_STATUS_NO_MEMORY ? std::string(kNotEnoughMemory) : cairo.cairo_status_to_string(status);
            return false;
        }
    }
    cairo.cairo_surface_finish(surface.get());
    if (const cairo_status_t status = cairo.cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) {
        error = status == CAIRO_STATUS_NO_MEMORY ? std::string(kNotEnoughMemory) : cairo.cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace nomenta
