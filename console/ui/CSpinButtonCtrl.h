#pragma once
// CSpinButtonCtrl: the up and down arrows beside a number edit, its buddy.
// A step reads the buddy's number (brought into the range first; no number
// counts as the lower end), adds or takes one, keeps the result in the
// range and writes it back as the buddy's text. What is typed into the
// buddy itself is not checked against the range. The arrows take no focus:
// the Up and Down keys in the buddy step as they do, and a screen reader
// names them "Up" and "Down". UI thread only.

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace tw::ui {

class CSpinButtonCtrl : public QWidget {
    Q_OBJECT

public:
    explicit CSpinButtonCtrl(QWidget* parent = nullptr);

    // The buddy must outlive the arrows' use of it; null: steps do nothing.
    void SetBuddy(QLineEdit* buddy);
    void SetRange(qint64 lower, qint64 upper);
    qint64 Lower() const { return m_lower; }
    qint64 Upper() const { return m_upper; }

    // One press of an arrow: +1 up, -1 down.
    void StepBy(int steps);

    QToolButton* UpButton() const { return m_up; }
    QToolButton* DownButton() const { return m_down; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_buddy;
    QToolButton* m_up;
    QToolButton* m_down;
    qint64 m_lower = 0;
    qint64 m_upper = 100;
};

} // namespace tw::ui
