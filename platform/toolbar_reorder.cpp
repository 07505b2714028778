#include "platform/toolbar_reorder.h"

#include <QAction>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace platform {

namespace {

// Watches the toolbar for its buttons and each button for Alt + press, then for the release
// that ends the drag (the button keeps the mouse while it is held, so the release comes to
// it wherever it happens).
class Reorderer : public QObject {
public:
    explicit Reorderer(QToolBar* toolbar) : QObject(toolbar), m_toolbar(toolbar) {
        toolbar->installEventFilter(this);
        for (QToolButton* b : toolbar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
            b->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_toolbar) {
            if (event->type() == QEvent::ChildAdded) {
                if (auto* b = qobject_cast<QToolButton*>(static_cast<QChildEvent*>(event)->child()))
                    b->installEventFilter(this);
            }
            return false;
        }
        auto* button = qobject_cast<QToolButton*>(watched);
        if (!button)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() != Qt::LeftButton || !(e->modifiers() & Qt::AltModifier))
                return false;
            m_dragged = button->defaultAction();
            button->setCursor(Qt::ClosedHandCursor);
            return m_dragged != nullptr; // the button is not pressed while it is moved
        }
        case QEvent::MouseMove:
            return m_dragged != nullptr;
        case QEvent::MouseButtonRelease: {
            if (!m_dragged)
                return false;
            const auto* e = static_cast<QMouseEvent*>(event);
            QAction* moved = m_dragged;
            m_dragged = nullptr;
            button->unsetCursor();
            const QPoint at = button->mapTo(m_toolbar, e->position().toPoint());
            moveTo(moved, m_toolbar->actionAt(at));
            return true;
        }
        default:
            return false;
        }
    }

private:
    // Puts `moved` where `target` stands: before it when moving left, after it when moving
    // right. Nothing happens off the buttons or on separators and other widgets.
    void moveTo(QAction* moved, QAction* target) {
        if (!moved || !target || target == moved || target->isSeparator() ||
            !qobject_cast<QToolButton*>(m_toolbar->widgetForAction(target)))
            return;
        const QList<QAction*> actions = m_toolbar->actions();
        const qsizetype from = actions.indexOf(moved);
        const qsizetype to = actions.indexOf(target);
        if (from < 0 || to < 0)
            return;
        QAction* before = from < to ? actions.value(to + 1, nullptr) : target;
        // The toolbar makes a new button for the action; it keeps the old one's tooltip time.
        const int tipDuration = m_toolbar->widgetForAction(moved)->toolTipDuration();
        m_toolbar->removeAction(moved);
        m_toolbar->insertAction(before, moved);
        if (QWidget* button = m_toolbar->widgetForAction(moved))
            button->setToolTipDuration(tipDuration);
    }

    QToolBar* m_toolbar;
    QPointer<QAction> m_dragged;
};

} // namespace

void allowItemReorder(QToolBar* toolbar) {
    new Reorderer(toolbar);
}

} // namespace platform
