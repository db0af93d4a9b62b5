#pragma once
// CReportColumnList: the list of a report control's hidden columns, drawn
// like header buttons, from which the user drags a column onto the
// control's header to show it where the header's drop marker stands. The
// control refills it whenever its shown columns change; a header item
// dragged onto the list is hidden by the control (RVS_DRAGOUTHIDES).
// Owned by its creator; the control keeps only a pointer. UI thread only.

#include <QListWidget>
#include <QPointer>

namespace tw::ui {
class CHeaderDragWnd;
}

namespace tw::reports {

class CReportCtrl;

class CReportColumnList : public QListWidget {
    Q_OBJECT

public:
    explicit CReportColumnList(QWidget* parent = nullptr);
    ~CReportColumnList() override;

    // False for null (which also lets go of the control); empties the list.
    bool SetReportCtrl(CReportCtrl* control);
    CReportCtrl* GetReportCtrl() const { return m_control; }
    // The titles of the hidden columns that IncludeColumn takes, each with
    // its column index (Qt::UserRole).
    void Refill();

    virtual bool IncludeColumn(int column) const;
    // A locked column cannot be dragged and is drawn embossed.
    virtual bool IsColumnLocked(int column) const;

    // The drag, by screen points.
    virtual bool BeginDrag(const QPoint& global);
    virtual void Dragging(const QPoint& global);
    virtual void Dropped(const QPoint& global);
    virtual void CancelDrag();
    int DraggedColumn() const { return m_dragged; }
    int DropPosition() const { return m_dropPosition; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void EndDrag();

    QPointer<CReportCtrl> m_control;
    int m_dragged = -1;
    int m_dropPosition = -1;
    ui::CHeaderDragWnd* m_dragWnd = nullptr;
    QRect m_listRect; // screen coordinates
    QRect m_headerRect;
};

} // namespace tw::reports
