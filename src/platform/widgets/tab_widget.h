#pragma once

#include <QTabWidget>

namespace widgets {

// Qt's tab widget, right to left, with the page's object name given where the page is added so
// that screens and tests find a page by name.
class tab_widget : public QTabWidget {
    Q_OBJECT
public:
    explicit tab_widget(QWidget* parent = nullptr) : QTabWidget(parent) { setLayoutDirection(Qt::RightToLeft); }

    int add_page(QWidget* page, const QString& object_name, const QString& caption) {
        page->setObjectName(object_name);
        return addTab(page, caption);
    }
    QWidget* page(const QString& object_name) const {
        for (int i = 0; i < count(); ++i)
            if (widget(i)->objectName() == object_name) return widget(i);
        return nullptr;
    }
};

}  // namespace widgets
