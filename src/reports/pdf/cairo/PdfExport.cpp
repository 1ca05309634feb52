// The PDF export on cairo: cairo finds the font through fontconfig, embeds subsets
// of it and writes a ToUnicode map from the text it was given, so that the text of
// the PDF copies and searches as it was written, Chinese included.
#include "reports/ReportExport.h"

#include "document/FileError.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <memory>
#include <new>

namespace nomenta {

namespace {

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
    void operator()(cairo_t* cr) const { cairo_destroy(cr); }
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};

void SetColour(cairo_t* cr, const TColour& colour) {
    cairo_set_source_rgb(cr, colour.Red / 255.0, colour.Green / 255.0, colour.Blue / 255.0);
}

void DrawText(cairo_t* cr, const std::string& family, const TPageItem& item) {
    if (item.Text.empty())
        return;
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL,
                           item.Bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, item.FontPoints / kPointsPerMillimetre);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_text_extents_t text;
    cairo_text_extents(cr, item.Text.c_str(), &text);
    double x = item.Box.Left;
    if (item.Align == TTextAlign::Centre)
        x += (item.Box.Width - text.x_advance) / 2;
    else if (item.Align == TTextAlign::Right)
        x += item.Box.Width - text.x_advance;
    const double baseline = item.Box.Top + (item.Box.Height - (font.ascent + font.descent)) / 2 + font.ascent;
    cairo_save(cr);
    if (item.ClipToColumn) {
        cairo_rectangle(cr, item.Box.Left, item.Box.Top - item.Box.Height, item.Box.Width, 3 * item.Box.Height);
        cairo_clip(cr);
    }
    SetColour(cr, item.Colour);
    cairo_move_to(cr, x, baseline);
    cairo_show_text(cr, item.Text.c_str());
    cairo_restore(cr);
}

// The company's mark: its name in a framed box, drawn to the box's size.
void DrawLogo(cairo_t* cr, const std::string& family, const TBox& box) {
    const TColour blue{0, 51, 153};
    SetColour(cr, blue);
    cairo_set_line_width(cr, 0.35);
    cairo_rectangle(cr, box.Left, box.Top, box.Width, box.Height);
    cairo_stroke(cr);
    cairo_rectangle(cr, box.Left, box.Top, box.Height, box.Height);
    cairo_fill(cr);
    const char* name = "ORVANEX SECURITY SYSTEMS";
    cairo_select_font_face(cr, family.c_str(), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, box.Height * 0.55);
    cairo_text_extents_t text;
    cairo_text_extents(cr, name, &text);
    const double room = box.Width - box.Height - 2;
    if (text.x_advance > room)
        cairo_set_font_size(cr, box.Height * 0.55 * room / text.x_advance);
    cairo_text_extents(cr, name, &text);
    cairo_move_to(cr, box.Left + box.Height + 1 + (room - text.x_advance) / 2,
                  box.Top + box.Height / 2 - text.y_bearing - text.height / 2);
    cairo_show_text(cr, name);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // The text leaves the current point at its end: the ring starts a path of its own.
    cairo_new_sub_path(cr);
    cairo_arc(cr, box.Left + box.Height / 2, box.Top + box.Height / 2, box.Height * 0.28, 0, 6.2832);
    cairo_set_line_width(cr, box.Height * 0.12);
    cairo_stroke(cr);
}

void DrawItem(cairo_t* cr, const std::string& family, const TPageItem& item) {
    switch (item.Kind) {
    case TItemKind::Text:
        DrawText(cr, family, item);
        break;
    case TItemKind::Line:
        SetColour(cr, item.Colour);
        cairo_set_line_width(cr, item.LineWidth);
        cairo_move_to(cr, item.Box.Left, item.Box.Top + item.LineWidth / 2);
        cairo_line_to(cr, item.Box.Left + item.Box.Width, item.Box.Top + item.LineWidth / 2);
        cairo_stroke(cr);
        break;
    case TItemKind::FillRect:
        SetColour(cr, item.Colour);
        cairo_rectangle(cr, item.Box.Left, item.Box.Top, item.Box.Width, item.Box.Height);
        cairo_fill(cr);
        break;
    case TItemKind::Logo:
        DrawLogo(cr, family, item.Box);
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
    std::unique_ptr<cairo_surface_t, TCairoDeleter> surface(cairo_pdf_surface_create_for_stream(
        Collect, &pdf, layout.PageWidth * kPointsPerMillimetre, layout.PageHeight * kPointsPerMillimetre));
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "Label report");
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Touchscreen Nomenta");
    {
        std::unique_ptr<cairo_t, TCairoDeleter> cr(cairo_create(surface.get()));
        cairo_scale(cr.get(), kPointsPerMillimetre, kPointsPerMillimetre);
        for (const TReportPage& page : layout.Pages) {
            for (const TReportBand& band : page.Bands)
                for (const TPageItem& item : band.Items)
                    DrawItem(cr.get(), fontFamily, item);
            cairo_show_page(cr.get());
        }
        if (const cairo_status_t status = cairo_status(cr.get()); status != CAIRO_STATUS_SUCCESS) {
            error = status == CAIRO_STATUS_NO_MEMORY ? std::string(kNotEnoughMemory) : cairo_status_to_string(status);
            return false;
        }
    }
    cairo_surface_finish(surface.get());
    if (const cairo_status_t status = cairo_surface_status(surface.get()); status != CAIRO_STATUS_SUCCESS) {
        error = status == CAIRO_STATUS_NO_MEMORY ? std::string(kNotEnoughMemory) : cairo_status_to_string(status);
        return false;
    }
    return true;
}

} // namespace nomenta
