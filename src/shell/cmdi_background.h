#pragma once

#include <QColor>
#include <QMdiArea>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <vector>

class QMdiArea;

// Paints the empty area of the main window behind the child screens: a solid colour or a
// 64-band gradient, and a picture centred, tiled or stretched. The result is kept as the area's
// background image and painted again only when a property changes or the area is resized.
class CMdiBackground : public QObject {
    Q_OBJECT
public:
    CMdiBackground();
    ~CMdiBackground() override;

    bool AutoRefresh() const { return auto_refresh_; }
    void set_AutoRefresh(bool on);
    int BackStyle() const { return back_style_; }
    void set_BackStyle(int style);
    QMdiArea* Client() const { return client_; }
    void set_Client(QMdiArea* client);
    // Index 0: the solid colour and the gradient's first colour; 1: the gradient's last colour.
    // Each is a 32-bit colour value: red in the low byte, green in the next, blue in the third;
    // with the top bit set the low bits name a system colour by its index, looked up afresh at
    // each painting so that a change of the desktop's colours is followed. Both start as
    // `workspace_value`, the system colour of the work area's background.
    static constexpr quint32 workspace_value = 0x8000000C;
    QColor Color(int index) const;
    quint32 ColorValue(int index) const;
    void set_Color(int index, quint32 value);
    // A named colour is no colour value (Qt::black would be read as the value 2).
    void set_Color(int index, Qt::GlobalColor) = delete;
    // The colour a 32-bit colour value stands for now.
    static QColor colour_of(quint32 value);
    QPixmap Graphic() const { return graphic_; }
    void set_Graphic(const QPixmap& picture);
    int GraphicPosition() const { return position_; }
    void set_GraphicPosition(int position);  // 1 centred, 2 tiled, 3 stretched, else none
    void Refresh();

    // The last painted surface (what the area shows).
    QPixmap surface() const { return surface_; }
    // The program's own picture.
    static QPixmap built_in_picture();
    // The 64 band colours of a gradient from `first` to `last`.
    static std::vector<QColor> band_colours(const QColor& first, const QColor& last);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void changed();
    void detach();

    QPointer<QMdiArea> client_;
    QPixmap graphic_;
    QPixmap surface_;
    quint32 colors_[2] = {workspace_value, workspace_value};
    bool auto_refresh_ = false;
    int back_style_ = 0;
    int position_ = 0;
};
