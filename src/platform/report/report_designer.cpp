/*
 * Edits a report layout on a graphics scene measured in twips, beside a panel of property fields.
 * The scene's items are a disposable view that rebuild() makes from design_, tied back to it by
 * section and index. Mouse edits go from control_item through control_moved() into design_ and
 * then to the panel; panel edits go through apply_panel() into design_ and then to a fresh scene.
 * The shared flag loading_panel_ keeps these two directions from setting each other off. Code that
 * adds or removes controls must call rebuild() before an item's index is used again.
 */
#include "platform/report/report_designer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "platform/report/layout_file.h"
#include "platform/report/report_fonts.h"

namespace report {

namespace {
constexpr double band_title = 260;  // twips above each band for its name
constexpr double band_gap = 120;
constexpr double handle = 90;  // the resize handle at the bottom-left corner
}  // namespace

// A control on the design surface: moved by dragging, resized by its bottom-left handle.
class control_item : public QGraphicsRectItem {
public:
    // The section and index are the item's address in the owner's design, and the control itself
    // is not kept. They hold only until a control is inserted or erased before it.
    control_item(report_designer* owner, int section, int index, const control& c)
        : owner_(owner), section_(section), index_(index), name_(c.name) {
        setFlags(ItemIsMovable | ItemIsSelectable | ItemSendsGeometryChanges);
        refresh(c);
    }
    int section() const { return section_; }
    int index() const { return index_; }
    const QString& name() const { return name_; }

    // Copies what paint() needs, so painting never reaches into the design. A field bound to data
    // shows its binding in brackets, such as [MFACTOR], in place of its text.
    void refresh(const control& c) {
        name_ = c.name;
        text_ = c.kind == control_kind::field && !c.data_field.isEmpty()
                    ? QStringLiteral("[") + c.data_field + QLatin1Char(']')
                    : c.text;
        kind_ = c.kind;
        family_ = printed_family(c.font.family, c.font.face);
        background_ = c.background;
        size_ = c.font.size;
        bold_ = c.font.bold;
        // At least 30 twips each way, so that a line of height 0 still has an area to click. A
        // negative height is drawn by its size alone.
        setRect(0, 0, std::max(c.width, 30), std::max(std::abs(c.height), 30));
        setToolTip(c.name);
        update();
    }

protected:
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        QPen pen(isSelected() ? QColor(0, 90, 200) : QColor(120, 120, 120));
        // Pen widths are in twips like the rest of the scene: at 15 twips to a pixel, 20 is about
        // 1.3 pixels and 10 about 0.7.
        pen.setWidthF(isSelected() ? 20 : 10);
        pen.setStyle(kind_ == control_kind::rectangle || kind_ == control_kind::line ? Qt::SolidLine : Qt::DashLine);
        p->setPen(pen);
        p->setBrush(Qt::NoBrush);
        if (background_.isValid()) p->fillRect(rect(), background_);
        p->drawRect(rect());
        if (!text_.isEmpty()) {
            QFont f(family_);
            // A point is 20 twips and one font pixel is one scene unit here, so a 10 point font
            // becomes 200. The lower bound of 1 is there because Qt rejects a pixel size of zero.
            f.setPixelSize(std::max(1, qRound(size_ * 20)));
            f.setBold(bold_);
            p->setFont(f);
            p->setPen(Qt::black);
            // AlignAbsolute keeps the text at the right edge; without it Qt may swap left and
            // right for right-to-left layouts.
            p->drawText(rect(), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignTop, text_);
        }
        if (isSelected())
            p->fillRect(QRectF(rect().left(), rect().bottom() - handle, handle, handle), QColor(0, 90, 200));
    }

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override {
        if (change == ItemPositionChange) {  // whole twips
            // Qt uses the value returned here in place of the proposed position, so the item lands
            // on the whole numbers that the design stores.
            QPointF p = value.toPointF();
            return QPointF(std::round(p.x()), std::round(p.y()));
        }
        if (change == ItemPositionHasChanged && owner_) owner_->control_moved(this);
        return QGraphicsRectItem::itemChange(change, value);
    }

    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        // The same square that paint() fills for a selected item. An unselected item shows no
        // handle, so a press there falls through to the normal select and drag.
        QRectF grip(rect().left(), rect().bottom() - handle, handle, handle);
        resizing_ = isSelected() && grip.contains(e->pos());
        if (resizing_) {
            // Kept in scene coordinates because resizing moves the item itself, which would shift
            // the item's own coordinates under the mouse.
            press_ = e->scenePos();
            start_ = rect();
            start_pos_ = pos();
            // Returning without the base handler keeps Qt from starting a move; accepting the
            // event makes this item receive the mouse moves that follow.
            e->accept();
            return;
        }
        QGraphicsRectItem::mousePressEvent(e);
    }

    void mouseMoveEvent(QGraphicsSceneMouseEvent* e) override {
        if (!resizing_) return QGraphicsRectItem::mouseMoveEvent(e);
        // The left edge and the bottom follow the mouse; the right edge stays, as right-to-left
        // forms keep their right edges aligned.
        QPointF d = e->scenePos() - press_;
        // Dragging left gives a negative d.x() and so a wider item. With a start of x 305 and
        // width 1500, a drag of 200 to the left gives width 1700 and x 105, and the right edge
        // stays at 1805. The position is worked out from the clamped width, so that edge also
        // holds at the minimum of 30.
        double w = std::max(30.0, std::round(start_.width() - d.x()));
        double h = std::max(30.0, std::round(start_.height() + d.y()));
        // The size is set before the position, because setPos() can call control_moved() through
        // itemChange(), which reads both.
        setRect(0, 0, w, h);
        setPos(start_pos_.x() + start_.width() - w, start_pos_.y());
        // Needed besides the call from itemChange(): when only the height changes the position
        // stays the same and Qt reports no move.
        if (owner_) owner_->control_moved(this);
    }

    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override {
        resizing_ = false;
        QGraphicsRectItem::mouseReleaseEvent(e);
    }

private:
    report_designer* owner_;
    int section_, index_;
    QString name_, text_, family_;
    QColor background_;
    control_kind kind_ = control_kind::label;
    double size_ = 10;
    bool bold_ = false;
    bool resizing_ = false;
    QPointF press_, start_pos_;
    QRectF start_;
};

report_designer::report_designer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ARDesigner1"));
    auto* tools = new QToolBar(this);
    // Makes one toolbar button; the object name lets the action be found without relying on its
    // caption.
    auto add = [&](const QString& name, const QString& text, auto&& slot) {
        QAction* a = tools->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, slot);
    };
    add(QStringLiteral("save"), QStringLiteral("ذخيره"), [this] {
        if (!save()) QMessageBox::warning(this, windowTitle(), error_);
    });
    tools->addSeparator();
    const std::pair<control_kind, const char*> kinds[] = {
        {control_kind::label, "متن ثابت"}, {control_kind::field, "فيلد"},    {control_kind::rectangle, "كادر"},
        {control_kind::line, "خط"},        {control_kind::picture, "تصوير"}, {control_kind::check_box, "چك باكس"},
        {control_kind::barcode, "باركد"},
    };
    // The kind is copied into the lambda because the slot runs long after this loop has ended.
    for (const auto& [kind, text] : kinds)
        add(QStringLiteral("add_") + kind_name(kind), QString::fromUtf8(text), [this, k = kind] { add_control(k); });
    tools->addSeparator();
    add(QStringLiteral("delete"), QStringLiteral("حذف"), [this] { delete_selected(); });

    scene_ = new QGraphicsScene(this);
    view_ = new QGraphicsView(scene_, this);
    view_->setObjectName(QStringLiteral("design_view"));
    // 1440 twips per inch over 96 pixels per inch gives 15 twips to a pixel.
    view_->scale(1 / 15.0, 1 / 15.0);  // twips → pixels at 96 dpi
    view_->setDragMode(QGraphicsView::RubberBandDrag);
    view_->setLayoutDirection(Qt::LeftToRight);  // the page is drawn as it prints
    // A selection change from any source, mouse or code, refreshes the panel here, unless
    // loading_panel_ is set.
    connect(scene_, &QGraphicsScene::selectionChanged, this, [this] { load_panel(); });

    auto* panel = new QWidget(this);
    auto* form = new QFormLayout(panel);
    auto line = [&](const QString& name, const QString& caption) {
        auto* e = new QLineEdit(panel);
        e->setObjectName(name);
        form->addRow(caption, e);
        // editingFinished comes on Enter or loss of focus, so the scene is not rebuilt at each
        // keystroke.
        connect(e, &QLineEdit::editingFinished, this, [this] { apply_panel(); });
        return e;
    };
    auto spin = [&](const QString& name, const QString& caption) {
        auto* s = new QSpinBox(panel);
        s->setObjectName(name);
        // Without a range of its own a QSpinBox stops at 0 to 99. Negative values are let in
        // because a line's height may be negative; apply_panel() clamps the sizes that may not be.
        s->setRange(-100000, 100000);
        form->addRow(caption, s);
        connect(s, &QSpinBox::valueChanged, this, [this] { apply_panel(); });
        return s;
    };
    auto check = [&](const QString& name, const QString& caption) {
        auto* c = new QCheckBox(caption, panel);
        c->setObjectName(name);
        form->addRow(QString(), c);
        connect(c, &QCheckBox::toggled, this, [this] { apply_panel(); });
        return c;
    };
    name_edit_ = line(QStringLiteral("name_edit"), QStringLiteral("نام"));
    text_edit_ = line(QStringLiteral("text_edit"), QStringLiteral("متن"));
    field_edit_ = line(QStringLiteral("field_edit"), QStringLiteral("فيلد داده"));
    format_edit_ = line(QStringLiteral("format_edit"), QStringLiteral("قالب"));
    face_box_ = new QComboBox(panel);
    face_box_->setObjectName(QStringLiteral("face_box"));
    face_box_->addItem(QStringLiteral("قلم اول"), 1);
    face_box_->addItem(QStringLiteral("قلم دوم"), 2);
    form->addRow(QStringLiteral("قلم"), face_box_);
    connect(face_box_, &QComboBox::currentIndexChanged, this, [this] { apply_panel(); });
    size_box_ = new QDoubleSpinBox(panel);
    size_box_->setObjectName(QStringLiteral("size_box"));
    size_box_->setRange(4, 72);
    size_box_->setDecimals(1);
    form->addRow(QStringLiteral("اندازه قلم"), size_box_);
    connect(size_box_, &QDoubleSpinBox::valueChanged, this, [this] { apply_panel(); });
    bold_box_ = check(QStringLiteral("bold_box"), QStringLiteral("پررنگ"));
    align_box_ = new QComboBox(panel);
    align_box_->setObjectName(QStringLiteral("align_box"));
    align_box_->addItem(QStringLiteral("راست"), int(h_align::right));
    align_box_->addItem(QStringLiteral("وسط"), int(h_align::center));
    align_box_->addItem(QStringLiteral("چپ"), int(h_align::left));
    form->addRow(QStringLiteral("تراز"), align_box_);
    connect(align_box_, &QComboBox::currentIndexChanged, this, [this] { apply_panel(); });
    multi_line_box_ = check(QStringLiteral("multi_line_box"), QStringLiteral("چند سطري"));
    border_box_ = check(QStringLiteral("border_box"), QStringLiteral("كادر دور"));
    visible_box_ = check(QStringLiteral("visible_box"), QStringLiteral("نمايش"));
    left_box_ = spin(QStringLiteral("left_box"), QStringLiteral("چپ"));
    top_box_ = spin(QStringLiteral("top_box"), QStringLiteral("بالا"));
    width_box_ = spin(QStringLiteral("width_box"), QStringLiteral("عرض"));
    height_box_ = spin(QStringLiteral("height_box"), QStringLiteral("ارتفاع"));
    panel->setEnabled(false);
    panel->setObjectName(QStringLiteral("properties"));
    panel_ = panel;

    auto* split = new QSplitter(this);
    split->addWidget(panel);
    split->addWidget(view_);
    split->setStretchFactor(1, 1);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(tools);
    box->addWidget(split, 1);
}

report_designer::~report_designer() {
    // The scene's items go before this widget's members: no more selection reports.
    scene_->disconnect(this);
    loading_panel_ = true;
}

// The file is loaded in full before set_layout() runs, so a layout_error leaves the current
// design, path and modified flag as they were and only fills error_.
bool report_designer::open_file(const QString& path) {
    try {
        set_layout(load_layout_file(path), path);
        return true;
    } catch (const layout_error& e) {
        error_ = QStringLiteral(" فايل ") + path + QStringLiteral(" خوانده نشد: ") + e.detail();
        return false;
    }
}

void report_designer::set_layout(report::layout l, const QString& path) {
    design_ = std::move(l);
    path_ = path;
    modified_ = false;
    rebuild();
}

// Scene position of a band's top-left corner, below its title. Valid only for a section that the
// last rebuild() laid out.
QPointF report_designer::band_origin(int section) const {
    return {0, band_tops_[size_t(section)]};
}

// Throws the scene away and lays the bands out again from design_. All item pointers from before
// the call are dead afterwards; a control to keep selected is therefore passed by name.
void report_designer::rebuild(const QString& keep_selected) {
    // Clearing the scene can change the selection, and placing an item reports a move. With the
    // flag set neither reaches the panel nor marks the design as modified.
    loading_panel_ = true;
    scene_->clear();
    items_.clear();
    band_tops_.clear();
    const double width = std::max(12000, design_.page.print_width);
    double y = 0;
    for (size_t s = 0; s < design_.sections.size(); ++s) {
        const section& sec = design_.sections[s];
        auto* title = scene_->addRect(0, y, width, band_title, QPen(Qt::NoPen), QColor(225, 225, 235));
        auto* caption = new QGraphicsSimpleTextItem(
            sec.name + QStringLiteral(" (") + section_kind_name(sec.kind) + QLatin1Char(')'), title);
        QFont f = caption->font();
        f.setPixelSize(160);
        caption->setFont(f);
        caption->setPos(60, y + 40);
        y += band_title;
        // The top is noted after the title is passed, since controls are placed from the band
        // itself. A first section of height 1000 has its top at 260, and the next one at 260 +
        // 1000 + 120 + 260 = 1640.
        band_tops_.push_back(y);
        scene_->addRect(0, y, width, std::max(sec.height, 1), QPen(QColor(200, 200, 200)),
                        sec.visible ? Qt::white : QColor(240, 240, 240));
        for (size_t i = 0; i < sec.controls.size(); ++i) {
            const control& c = sec.controls[i];
            auto* item = new control_item(this, int(s), int(i), c);
            item->setPos(c.left, y + c.top);
            scene_->addItem(item);
            // Keys are lower case, as control names are compared without regard to case.
            items_.insert(c.name.toLower(), item);
        }
        y += sec.height + band_gap;
    }
    scene_->setSceneRect(-200, -200, width + 400, y + 400);
    // Cleared before selecting, so that the selection can fill the panel. The load_panel() call
    // below also covers the case where nothing is selected, emptying and disabling the fields.
    loading_panel_ = false;
    if (!keep_selected.isEmpty()) select_control(keep_selected);
    load_panel();
}

QGraphicsItem* report_designer::item_of(const QString& name) const {
    return find_item(name);
}

// An unknown name returns false and leaves the current selection alone.
bool report_designer::select_control(const QString& name) {
    control_item* item = find_item(name);
    if (!item) return false;
    scene_->clearSelection();
    item->setSelected(true);
    view_->ensureVisible(item);
    return true;
}

QString report_designer::selected_control() const {
    const auto sel = scene_->selectedItems();
    for (auto* i : sel)
        if (auto* c = dynamic_cast<control_item*>(i)) return c->name();
    return {};
}

// Points into the design's own vectors, so the result must not be kept across adding or deleting a
// control. With several items selected it gives the first one Qt lists; null when none is.
control* report_designer::selected() {
    const auto sel = scene_->selectedItems();
    for (auto* i : sel)
        if (auto* c = dynamic_cast<control_item*>(i))
            return &design_.sections[size_t(c->section())].controls[size_t(c->index())];
    return nullptr;
}

void report_designer::control_moved(control_item* item) {
    if (loading_panel_) return;
    control& c = design_.sections[size_t(item->section())].controls[size_t(item->index())];
    // Items sit in scene coordinates while the design stores offsets within the band: in a band
    // whose top is 1640, an item at y 2150 gets top 510.
    QPointF origin = band_origin(item->section());
    c.left = qRound(item->pos().x() - origin.x());
    c.top = qRound(item->pos().y() - origin.y());
    // A line's rectangle is drawn with an absolute height and a minimum size, so copying it back
    // would lose a negative height or turn 0 into 30.
    if (c.kind != control_kind::line) {
        c.width = qRound(item->rect().width());
        c.height = qRound(item->rect().height());
    }
    modified_ = true;
    if (item->isSelected()) load_panel();
}

void report_designer::load_panel() {
    if (loading_panel_) return;
    // Setting the fields below fires their change signals. Without the flag apply_panel() would
    // run with the panel half filled, and could rebuild the scene while an item is still handling
    // the mouse.
    loading_panel_ = true;
    control* c = selected();
    panel_->setEnabled(c != nullptr);
    control empty;
    // With nothing selected the fields show the values of a default control.
    const control& v = c ? *c : empty;
    name_edit_->setText(v.name);
    text_edit_->setText(v.text);
    field_edit_->setText(v.data_field);
    format_edit_->setText(v.format);
    face_box_->setCurrentIndex(v.font.face == 2 ? 1 : 0);
    size_box_->setValue(v.font.size);
    bold_box_->setChecked(v.font.bold);
    align_box_->setCurrentIndex(align_box_->findData(int(v.align)));
    multi_line_box_->setChecked(v.multi_line);
    border_box_->setChecked(v.border);
    visible_box_->setChecked(v.visible);
    left_box_->setValue(v.left);
    top_box_->setValue(v.top);
    width_box_->setValue(v.width);
    height_box_->setValue(v.height);
    loading_panel_ = false;
}

void report_designer::apply_panel() {
    if (loading_panel_) return;
    control* c = selected();
    if (!c) return;
    // Compared at the end, so that leaving a field without changing it neither marks the design as
    // modified nor rebuilds the scene.
    control before = *c;
    QString name = name_edit_->text().trimmed();
    // A name must stay unique: the fill procedures address controls by name.
    if (!name.isEmpty() && name.compare(c->name, Qt::CaseInsensitive) != 0 && !design_.find_control(name))
        c->name = name;
    c->text = text_edit_->text();
    c->data_field = field_edit_->text().trimmed();
    c->format = format_edit_->text().trimmed();
    c->font.face = face_box_->currentData().toInt();
    c->font.size = size_box_->value();
    c->font.bold = bold_box_->isChecked();
    c->align = h_align(align_box_->currentData().toInt());
    c->multi_line = multi_line_box_->isChecked();
    c->border = border_box_->isChecked();
    c->visible = visible_box_->isChecked();
    c->left = left_box_->value();
    c->top = top_box_->value();
    c->width = std::max(0, width_box_->value());
    // Only a line may keep a negative height; for other kinds -50 becomes 0.
    c->height = c->kind == control_kind::line ? height_box_->value() : std::max(0, height_box_->value());
    if (before == *c) return;
    modified_ = true;
    // The name is read after the rename above, so the control is found again under its new name.
    rebuild(c->name);
}

// Places the new control in the section of the selected one, or else in the first page header or
// detail section, or else in section 0.
void report_designer::add_control(control_kind kind) {
    int s = 0;
    if (control_item* item = find_item(selected_control()))
        s = item->section();
    else
        for (size_t i = 0; i < design_.sections.size(); ++i)
            if (design_.sections[i].kind == section_kind::page_header ||
                design_.sections[i].kind == section_kind::detail) {
                s = int(i);
                break;
            }
    // An empty design gets a detail section first, which makes index 0 valid for the push below.
    if (design_.sections.empty()) {
        section d;
        d.kind = section_kind::detail;
        d.name = QStringLiteral("Detail");
        d.height = 1000;
        design_.sections.push_back(d);
    }
    control c;
    c.kind = kind;
    QString base = kind == control_kind::field   ? QStringLiteral("Field")
                   : kind == control_kind::label ? QStringLiteral("Label")
                                                 : kind_name(kind);
    // Takes the lowest free number: with Label1 and Label3 present the new one is Label2.
    for (int n = 1;; ++n) {
        c.name = base + QString::number(n);
        if (!design_.find_control(c.name)) break;
    }
    c.width = kind == control_kind::line ? 1500 : 1500;
    c.height = kind == control_kind::line ? 0 : 300;
    if (kind == control_kind::label || kind == control_kind::check_box) c.text = c.name;
    if (kind == control_kind::barcode) c.symbology = QStringLiteral("code39");
    design_.sections[size_t(s)].controls.push_back(c);
    modified_ = true;
    rebuild(c.name);
}

void report_designer::delete_selected() {
    control_item* item = find_item(selected_control());
    if (!item) return;
    auto& list = design_.sections[size_t(item->section())].controls;
    // Erasing shifts the controls after it down by one, so the indexes held by their items are
    // wrong until rebuild() makes new ones. It is called without a name, which leaves nothing
    // selected.
    list.erase(list.begin() + item->index());
    modified_ = true;
    rebuild();
}

// On failure error_ holds the reason and modified_ keeps its value, so the changes still count as
// unsaved. The saved signal goes out after the flag is cleared, so a receiver sees the final
// state.
bool report_designer::save() {
    if (path_.isEmpty()) {
        error_ = QStringLiteral(" نام فايل الگو مشخص نيست ");
        return false;
    }
    try {
        save_layout_file(design_, path_);
    } catch (const layout_error& e) {
        error_ = e.detail();
        return false;
    }
    modified_ = false;
    emit saved(path_);
    return true;
}

}  // namespace report
