#pragma once
// CDspFrame: the document window of one display. Its splitter holds, in the
// normal layout, the chart pane above the grid (the chart hidden until
// shown), or in the explorer layout a 200-pixel tree pane beside the grid.
// Above the splitter sits the "Display Options" bar (toolbar 184), hidden
// until "RegisteredMessage::DspOptions" shows it; below, the display's
// status bar. The tab text is the caption without the repaint mark " *".
//
// The frame registers the grid view's CommandMap and routes the display
// menu's commands on it: to the grid view, to the chart view while the chart
// shows, or to itself; a playback frame disables the refresh, alarm,
// connection, chart, agents, security, snapshot and trending commands.
//
// The window refuses to close while alarm work queued for it waits: each
// queued item carries a token of the window's PendingAlarms.
// UI thread only.

#include "console/charts/ui/CChartView.h"
#include "console/display/DisplayAlarmWindow.h"
#include "console/display/PendingAlarms.h"
#include "console/display/ui/CDspDocument.h"
#include "console/frame/CDocumentFrame.h"
#include "console/frame/DisplayDocument.h"

#include <QPointer>

#include <functional>
#include <memory>

class QPrinter;
class QToolBar;
class QTreeView;

namespace tw {
class MessageBoxPresenter;
}
namespace tw::shell {
class CCommandTexts;
}

namespace tw::display {

class CDspGridView;
class CDspSplitterWnd;
class CDspStatusBar;

class CDspFrame final : public shell::CDocumentFrame,
                        public shell::DisplayDocument,
                        public charts::ChartDisplayLink,
                        public DisplayAlarmWindow {
public:
    static constexpr int kTreePaneWidth = 200;
    static constexpr int kOptionsToolbar = 184;

    // Readies a printer for the display's data; false: nothing is printed.
    using PrinterSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;
    // Places the frame for "RegisteredMessage::OptPosn".
    using Placement = std::function<void(QWidget& frame, int cascade, bool noChange)>;

    // `chart`: the created chart pane of the normal layout; null gives the
    // explorer layout. `document`, when given, owns the grid's format.
    CDspFrame(std::unique_ptr<CDspGridView> grid, std::unique_ptr<charts::CChartView> chart, MessageBoxPresenter& boxes,
        const shell::CCommandTexts& texts, std::unique_ptr<CDspDocument> document = {});
    ~CDspFrame() override;

    CDspGridView& GetGridView() const { return *m_gridView; }
    // The grid view's display id.
    quint32 GetDisplayId() const override;
    // Null in the explorer layout.
    charts::CChartView* GetChartView() const { return m_chartView; }
    // Null in the normal layout and after RemoveTreePane.
    QTreeView* GetTreeView() const { return m_treeView; }
    CDspSplitterWnd& GetSplitter() const { return *m_splitter; }
    QToolBar& GetOptionsBar() const { return *m_optionsBar; }
    CDspStatusBar& GetStatusBar() const { return *m_statusBar; }

    // The chart row's height; -1 without a chart row.
    int GetChartHeight() const;
    // A height above 0 goes to the chart row.
    void SetChartHeight(int height);
    // Deletes the tree pane; the grid takes its place.
    void RemoveTreePane();
    // The tree pane's width; -1 without one. A width at or below 0 is
    // ignored; a wider one than the frame has room for is cut so that the
    // list keeps kTreePaneWidth, or half the room when there is less.
    int GetTreePaneWidth() const;
    void SetTreePaneWidth(int width);
    // The frame has a chart view and no splitter row is hidden.
    bool IsChartShown() const;

    // The names behind the column-layout commands 34155 to 34254, in order
    // (the main frame's "&Layout" menu).
    void SetLayoutNames(const QStringList& names) { m_astrLayoutNames = names; }

    void SetStatusText(const QString& text);
    void SetRefreshProgress(int seconds);
    // The resource number of the refresh state's icon (619 running, 875
    // running in playback, 617 paused, 618 stopped); the pictures come with
    // the frame's icons.
    void SetStateIcon(int icon) { m_nStateIcon = icon; }
    int GetStateIcon() const { return m_nStateIcon; }
    // The playback dialog that drives this frame: the frame stays in
    // playback mode until it goes.
    void SetPlaybackDialog(QWidget* dialog);
    bool IsPlayback() const { return m_bPlayback; }

    // DisplayAlarmWindow: the big icon is the window icon, the caption the
    // window title. A token for each alarm raised for this window.
    QIcon GetBigIcon() const override { return windowIcon(); }
    void SetBigIcon(const QIcon& icon) override { setWindowIcon(icon); }
    void ShowAlarmIcon() override;
    QString GetCaption() const override { return windowTitle(); }
    void SetCaption(const QString& caption) override { setWindowTitle(caption); }
    PendingAlarmToken AddPendingAlarm() override { return m_pendingAlarms.Add(); }
    int GetPendingAlarmCount() const { return m_pendingAlarms.Count(); }

    // "&Print...": with the chart shown asks "Print data?" first (Yes the
    // data, No the chart, Cancel nothing); the data goes to the printer the
    // printer setup readies.
    void PrintData();
    // "Print Pre&view": the same question, then the data in the preview.
    void PrintPreviewData();
    void SetPrinterSetup(PrinterSetup setup) { m_printerSetup = std::move(setup); }
    void SetPlacement(Placement placement) { m_placement = std::move(placement); }

    ui::CommandMap& Commands() override;
    QString TabTitle() const override;

    // ChartDisplayLink: the display numbers no rows as data sets yet.
    void GetChartKeys(QStringList& keys, QList<quint32>& sets) const override;
    int GetChartPaneHeight() const override { return GetChartHeight(); }

protected:
    bool OnClosing() override;
    // A right click that reaches the window itself opens no menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The routing of the display menu's commands (CDspFrameCommands.cpp).
    void RouteCommands();
    void RouteChartCommands();
    void FillOptionsBar();
    // What the status bar's buttons ask of the grid view, and when they ask
    // again.
    void WireStatusBar();
    void ToggleChart();
    // With the chart shown asks whether the data is printed instead; true
    // when it is. No hands over to the chart's printing.
    bool AskPrintData();
    // Prints the grid on the printer; a print the printer did not take is
    // reported in an error box.
    void PrintGridOn(QPrinter& printer);
    qint64 OnOptPosn(qint64 wParam, qint64 lParam);
    qint64 OnDspOptions(qint64 wParam, qint64 lParam);
    qint64 OnDspStatus(qint64 wParam, qint64 lParam);
    qint64 OnShowWindowIcon(qint64 wParam, qint64 lParam);
    qint64 OnShowWindowShow(qint64 wParam, qint64 lParam);
    // The main frame's second reaches the grid view's refresh countdown.
    qint64 OnOneSecond(qint64 wParam, qint64 lParam);
    // An alarm's script asked for its displays to refresh.
    qint64 OnDspRefreshByAlarm(std::unique_ptr<AlarmRefreshRecord> refresh);

    std::unique_ptr<CDspDocument> m_document;
    MessageBoxPresenter& m_boxes;
    const shell::CCommandTexts& m_texts;
    CDspSplitterWnd* m_splitter;
    QToolBar* m_optionsBar;
    CDspStatusBar* m_statusBar;
    charts::CChartView* m_chartView = nullptr;
    CDspGridView* m_gridView;
    QTreeView* m_treeView = nullptr;
    QPointer<QWidget> m_playbackDialog;
    bool m_bPlayback = false;
    int m_nStateIcon = 618;
    PendingAlarms m_pendingAlarms;
    PrinterSetup m_printerSetup;
    Placement m_placement;
    QStringList m_astrLayoutNames;
};

} // namespace tw::display
