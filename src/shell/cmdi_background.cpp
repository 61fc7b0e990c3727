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

QColor workspace_colour() {
    return QApplication::palette().color(QPalette::Dark);
}

}  // namespace

CMdiBackground::CMdiBackground() = default;

CMdiBackground::~CMdiBackground() {
    detach();
}

void CMdiBackground::set_AutoRefresh(bool on) {
    auto_refresh_ = on;
    if (on) Refresh();
}

void CMdiBackground::set_BackStyle(int style) {
    back_style_ = style;
    changed();
}

void CMdiBackground::set_Client(QMdiArea* client) {
    detach();
    client_ = client;
    if (client_) client_->viewport()->installEventFilter(this);
    Refresh();
}

QColor CMdiBackground::Color(int index) const {
    if (index < 0 || index > 1) return QColor(0, 0, 0);
    return colors_[index].isValid() ? colors_[index] : workspace_colour();
}

void CMdiBackground::set_Color(int index, const QColor& c) {
    if (index < 0 || index > 1) return;
    colors_[index] = c;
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
            const int top = size.height() * i / 64, bottom = size.height() * (i + 1) / 64;
            p.fillRect(QRect(0, top, size.width(), bottom - top), bands[size_t(i)]);
        }
    }
    if (!graphic_.isNull()) {
        const int pw = graphic_.width(), ph = graphic_.height();
        switch (position_) {
            case 1:
                p.drawPixmap((size.width() - pw) / 2, (size.height() - ph) / 2, graphic_);
                break;
            case 2:
                for (int i = 0; i <= size.width() / pw; ++i)
                    for (int j = 0; j <= size.height() / ph; ++j) p.drawPixmap(pw * i, ph * j, graphic_);
                break;
            case 3:
                p.drawPixmap(QRect(QPoint(0, 0), size), graphic_);
                break;
            default:
                break;
        }
    }
    p.end();
    surface_ = surface;
    client_->setBackground(QBrush(surface_));
}

bool CMdiBackground::eventFilter(QObject* watched, QEvent* e) {
    if (client_ && watched == client_->viewport() && e->type() == QEvent::Resize) {
        QWidget* top = client_->window();
        if (!(top && top->isMinimized())) Refresh();
    }
    return QObject::eventFilter(watched, e);
}

void CMdiBackground::detach() {
    if (client_) client_->viewport()->removeEventFilter(this);
    client_ = nullptr;
}

QPixmap CMdiBackground::built_in_picture() {
    QPixmap pm(420, 220);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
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
