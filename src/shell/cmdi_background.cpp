/*
 * Paints a background pixmap for an MDI area and installs it as the area's brush. Property setters
 * store their value and go through changed, which repaints only while automatic refresh is on; a
 * new client or a resize of its viewport repaints regardless of that switch. Refresh does the
 * painting from the stored properties, and does nothing without a client. The object watches the
 * viewport through an event filter, which detach removes before another area is taken or the
 * object goes.
 */
#include "shell/cmdi_background.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QMdiArea>
#include <QPainter>
#include <QStyle>
#include <QPalette>
#include <QWindow>

using namespace Qt::Literals::StringLiterals;

namespace {

// The palette's role standing for each system colour index of a colour value.
QPalette::ColorRole system_role(quint32 index) {
    switch (index) {
        case 0: case 10: case 11: case 15: return QPalette::Button;      // scroll bar, borders, button face
        case 1: case 4: return QPalette::Window;                         // desktop, menu
        case 2: case 13: return QPalette::Highlight;                     // active caption, highlight
        case 3: case 16: return QPalette::Mid;                           // inactive caption, button shadow
        case 5: return QPalette::Base;                                   // window
        case 6: case 21: return QPalette::Shadow;                        // window frame, dark shadow
        case 7: case 19: return QPalette::WindowText;                    // menu text, inactive caption text
        case 8: return QPalette::Text;                                   // window text
        case 9: case 14: return QPalette::HighlightedText;               // caption text, highlighted text
        case 12: return QPalette::Dark;                                  // the work area's background
        case 17: return QPalette::PlaceholderText;                       // grey text
        case 18: return QPalette::ButtonText;                            // button text
        case 20: return QPalette::Light;                                 // button highlight
        case 22: return QPalette::Midlight;                              // light edge
        case 23: return QPalette::ToolTipText;                           // tip text
        case 24: return QPalette::ToolTipBase;                           // tip background
        // Callers pass the low byte only, so indexes 25 to 255 end here.
        default: return QPalette::Window;
    }
}

}  // namespace

CMdiBackground::CMdiBackground() = default;

CMdiBackground::~CMdiBackground() {
    detach();
}

void CMdiBackground::set_AutoRefresh(bool on) {
    auto_refresh_ = on;
    // Painting at once brings in changes made while the switch was off. Setting several properties
    // first and switching on last costs one painting instead of one for each.
    if (on) Refresh();
}

void CMdiBackground::set_BackStyle(int style) {
    back_style_ = style;
    changed();
}

void CMdiBackground::set_Client(QMdiArea* client) {
    // The filter must leave the old viewport first, otherwise resizes of both areas would reach
    // this object.
    detach();
    client_ = client;
    if (client_) client_->viewport()->installEventFilter(this);
    Refresh();
}

QColor CMdiBackground::colour_of(quint32 value) {
    // 0x8000000C has the top bit set and low byte 12, which gives the palette's Dark role;
    // 0x00FF8000 is plain and gives red 0, green 128, blue 255. The palette is read at this
    // moment, so a pixmap already painted keeps its colours until the next Refresh.
    if (value & 0x80000000u) return QApplication::palette().color(system_role(value & 0xFFu));
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

QColor CMdiBackground::Color(int index) const {
    return colour_of(ColorValue(index));
}

quint32 CMdiBackground::ColorValue(int index) const {
    // An index other than 0 or 1 reads as value 0, which is black, while set_Color ignores such an
    // index.
    return index < 0 || index > 1 ? 0u : colors_[index];
}

void CMdiBackground::set_Color(int index, quint32 value) {
    if (index < 0 || index > 1) return;
    colors_[index] = value;
    changed();
}

void CMdiBackground::set_Graphic(const QPixmap& picture) {
    graphic_ = picture;
    changed();
}

void CMdiBackground::set_GraphicPosition(int position) {
    position_ = position;
    changed();
}

void CMdiBackground::changed() {
    if (auto_refresh_) Refresh();
}

std::vector<QColor> CMdiBackground::band_colours(const QColor& first, const QColor& last) {
    std::vector<QColor> out;
    // Steps are whole numbers: red from 200 to 8 gives 192 / 64 = 3, so band 1 has 197 and band 63
    // has 11. A channel that differs by less than 64 gets step 0 and keeps its first value; a
    // rising channel gets a negative step.
    const int sr = (first.red() - last.red()) / 64, sg = (first.green() - last.green()) / 64,
              sb = (first.blue() - last.blue()) / 64;
    int r = first.red(), g = first.green(), b = first.blue();
    for (int i = 0; i < 64; ++i) {
        out.emplace_back(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        r -= sr;
        g -= sg;
        b -= sb;
    }
    return out;
}

void CMdiBackground::Refresh() {
    if (!client_) return;
    // The inner size and room for a vertical and a horizontal scroll bar.
    const QSize inner = client_->viewport()->size();
    // A viewport without an area keeps the last surface, as there is nothing to paint on.
    if (inner.isEmpty()) return;
    const int bar = client_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, client_);
    const QSize size = inner + QSize(bar, bar);
    QPixmap surface(size);
    QPainter p(&surface);
    if (back_style_ == 0) {
        surface.fill(Color(0));
    } else {
        const auto bands = band_colours(Color(0), Color(1));
        for (int i = 0; i < 64; ++i) {
            // Both edges come from the same formula, so each band starts where the one before
            // ended and the last ends at the full height. With height 100, band 1 covers 1 to 3
            // and band 2 covers 3 to 4.
            const int top = size.height() * i / 64, bottom = size.height() * (i + 1) / 64;
            p.fillRect(QRect(0, top, size.width(), bottom - top), bands[size_t(i)]);
        }
    }
    if (!graphic_.isNull()) {
        const int pw = graphic_.width(), ph = graphic_.height();
        switch (position_) {
            case 1:
                // A picture larger than the surface gets negative offsets and is cropped evenly on
                // both sides.
                p.drawPixmap((size.width() - pw) / 2, (size.height() - ph) / 2, graphic_);
                break;
            case 2:
                // The <= adds the partly visible tile at the edge: width 1000 with a 420 wide
                // picture starts columns at 0, 420 and 840. The null test above keeps these
                // divisions from dividing by zero.
                for (int i = 0; i <= size.width() / pw; ++i)
                    for (int j = 0; j <= size.height() / ph; ++j) p.drawPixmap(pw * i, ph * j, graphic_);
                break;
            case 3:
                // Stretching fills the whole surface and does not keep the picture's proportions.
                p.drawPixmap(QRect(QPoint(0, 0), size), graphic_);
                break;
            default:
                break;
        }
    }
    // The painter is ended before the pixmap is shared with surface_ and the brush.
    p.end();
    surface_ = surface;
    client_->setBackground(QBrush(surface_));
}

bool CMdiBackground::eventFilter(QObject* watched, QEvent* e) {
    if (client_ && watched == client_->viewport() && e->type() == QEvent::Resize) {
        QWidget* top = client_->window();
        // A minimised window shows no background, so its resize is not worth a painting. The event
        // is passed on either way, and the viewport still handles it.
        if (!(top && top->isMinimized())) Refresh();
    }
    return QObject::eventFilter(watched, e);
}

void CMdiBackground::detach() {
    // client_ is a QPointer and turns null when the area is deleted first, so this test also
    // covers that case.
    if (client_) client_->viewport()->removeEventFilter(this);
    client_ = nullptr;
}

QPixmap CMdiBackground::built_in_picture() {
    QPixmap pm(420, 220);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Alpha 60 of 255 lets the background show through the panel; the text over it, at 200, is
    // more solid.
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(pm.rect().adjusted(4, 4, -4, -4), 24, 24);
    QFont f = QApplication::font();
    f.setPointSize(40);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(255, 255, 255, 200));
    p.drawText(pm.rect(), Qt::AlignCenter, u"زاولین"_s);
    return pm;
}
