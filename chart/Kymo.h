#pragma once
// TKymo: a strip-chart control. Channels of (value, time) samples are drawn as curves over a
// movable time window. The whole picture is rendered into an off-screen image by every Redraw;
// painting only copies that image (re-rendering first after a size change or during a drag).
//
// Conventions: NoOfChan and DataDeep are highest indices, not counts (channels 0..NoOfChan, slots
// 0..DataDeep). A channel index outside 0..NoOfChan makes every setter do nothing;
// getters then answer zero, empty text or false. Times are days since 1899-12-30.
//
// A NaN sample value is a missing value (an empty field of a log). It is stored like any other,
// and every drawing (screen, HiDPI, pictures, SVG, lanes, log scales, adaptive or not) leaves a
// gap there: no line runs to or from it, and a run of samples between NaNs is drawn as its own
// piece, a lone sample as a dot. A pixel column of the adaptive path that holds NaN and values
// draws the values' stroke, one of NaN only draws nothing and breaks the line. The markers read
// NaN there (the readouts show empty text), and the limit tests, off-scale marks and extremes
// other than GetChanMaxValue/GetChanMinValue pass it over.

#include "platform/Types.h"

#include <QCursor>
#include <QFont>
#include <QImage>
#include <QString>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QPainter;
class TCanvas;
// The chart's internals (chart/KymoPrivate.h and the display-free pieces in chart/core).
struct TKymoPrivate;
struct TCHANNEL;
class SampleBuffer;
class OffScaleColumns;
class ZoomHistory;
struct TTimeWindow;
struct TTimeGrid;
class TCurveScale;
class ValueScale;
class TChartLayout;
struct TChartMargins;
class TLaneLayout;
class TValueAxesLayout;
struct TValueScaleTarget;

struct TTrendSample
{
    Single Value = 0;
    TDateTime Time = 0;
};

enum TGridMode {
    gmNone, // grid lines only as ticks outside the plot
    gmVer,  // time lines cross the plot
    gmHor,  // value lines cross the plot
    gmBoth  // both
};

enum TAdaptMode {
    apNone, // no channel is reduced per pixel column
    apAll,  // every channel is
    apSome  // each channel's own flag decides
};

// Mouse drag modes; the values are fixed (1 is unused).
enum TMouseMode {
    mmNone = 0,   // no drag
    mmMarker = 2, // left button: marker line and readout
    mmZoom = 3,   // Shift + left button: zoom band
    mmScale = 4,  // right button: shift the selected channel's value scale
    mmPan = 5,    // Shift + right button: pan the time window
    mmMarkerB = 6 // Ctrl + left button: the second marker
};

// The corner of the plot that the legend sits in.
enum TLegendCorner { lcTopLeft, lcTopRight, lcBottomLeft, lcBottomRight };

// Which channels' value axes a chart without lanes draws left of its plot.
enum TValueAxes {
    vaSelected, // the selected channel's alone
    vaEnabled   // every enabled channel's, side by side, the selected one's against the plot
};

// What made the user's last change of the time window (TKymo::LastWindowChange).
enum TWindowChange {
    wcDrag,   // a zoom band or a pan drag: a program may still round the window to its own steps
    wcGesture // the wheel, a key, FitAll, ShowNewest, ZoomBack or ZoomForward: the window is
              // meant as it is, and a program's controls should only follow it
};

class TKymo : public QWidget
{
    Q_OBJECT
    friend class KymoTestAccess; // what only tests reach (tests/KymoProbe.h)

public:
    explicit TKymo(QWidget *Owner = nullptr);
    ~TKymo() override;

    // ---- channels and samples ----

    // Highest channel index; channels 0..NoOfChan exist. Below -1 acts as -1 (no channel).
    // Growing gives the new channels their defaults and selects channel 1; no Redraw of its own.
    // Raises EOutOfMemory, changing nothing, when the buffers cannot be had.
    int NoOfChan() const { return FNoOfChan; }
    void SetNoOfChan(int Value);

    // Highest slot of every buffer (DataDeep+1 samples per channel; none when negative).
    // Shrinking drops the oldest slots. No Redraw. Raises EOutOfMemory, changing nothing, when
    // the buffers cannot be had.
    int DataDeep() const { return FDataDeep; }
    void SetDataDeep(int Value);

    // Empties one channel (DataDeep+1 zero slots). No Redraw.
    void ClearChanData(int Chan);
    // Appends a sample; a full buffer drops its oldest. O(1), never allocates, no Redraw. A NaN
    // Value is a missing one, drawn as a gap (see above).
    void AddValue(int Chan, TDateTime Time, Single Value);
    // Gives channels FromChan..NoOfChan their defaults, empties them, then selects channel 1.
    void InitChannels(int FromChan);

    // Per-channel settings. Setters compare first (Single: NaN on either side counts as equal)
    // and Redraw on a change; SetChanUnit stores and redraws every time.
    void SetChanScaleMax(int Chan, Single Value);
    Single GetChanScaleMax(int Chan) const;
    void SetChanScaleMin(int Chan, Single Value);
    Single GetChanScaleMin(int Chan) const;
    void SetChanLimitMax(int Chan, Single Value);
    Single GetChanLimitMax(int Chan) const;
    void SetChanLimitMin(int Chan, Single Value);
    Single GetChanLimitMin(int Chan) const;
    void SetChanEnabled(int Chan, bool Value);
    bool GetChanEnabled(int Chan) const;
    void SetChanLimitEnabled(int Chan, bool Value);
    bool GetChanLimitEnabled(int Chan) const;
    void SetChanName(int Chan, const QString &Value);
    QString GetChanName(int Chan) const;
    void SetChanDescr(int Chan, const QString &Value);
    QString GetChanDescr(int Chan) const;
    void SetChanUnit(int Chan, const QString &Value);
    QString GetChanUnit(int Chan) const;
    void SetChanColor(int Chan, TColor Value);
    TColor GetChanColor(int Chan) const;
    void SetChanLineStyle(int Chan, TPenStyle Value);
    TPenStyle GetChanLineStyle(int Chan) const;

    // Selection. SetSelectedChan redraws even when Chan was selected already. GetSelectedChan
    // answers the first selected channel among 1..NoOfChan, else 0.
    void SetSelectedChan(int Chan);
    int GetSelectedChan() const;
    bool IsChanSelected(int Chan) const;
    // The index last given to SetSelectedChan that was valid.
    int SelChan() const { return FSelChan; }

    // The earliest first sample over all channels (Now when channel 0 is empty and nothing is
    // earlier), and the latest last sample (0 when every channel is empty).
    TDateTime GetFirstTime() const;
    TDateTime GetLastTime() const;
    // Largest / smallest stored value; the sample's own value for one sample, 0 when empty.
    Single GetChanMaxValue(int Chan) const;
    Single GetChanMinValue(int Chan) const;
    // The largest and smallest value of Chan's samples whose times lie from From to To (ends
    // included), NaN left out; nothing without such a sample or channel. From the summaries,
    // not a look at every sample, while the channel's times are in order.
    std::optional<std::pair<Single, Single>> GetChanValueRange(int Chan, Extended From,
                                                               Extended To) const;
    // Whether a sample from slot FromIdx up to the window end lies strictly above LimitMax /
    // below LimitMin; a NaN (missing) value is neither. Samples after the window end stop the
    // scan.
    bool ChanAboveLimitMax(int Chan, int FromIdx) const;
    bool ChanBelowLimitMin(int Chan, int FromIdx) const;
    // Slot of the newest sample; -1 when empty or no such channel.
    int GetChanLastIdx(int Chan) const;
    // Slot 0..DataDeep of a channel, oldest first; zeros outside.
    TTrendSample GetChanSample(int Chan, int Slot) const;
    // True while the channel's times never go backwards (scans may then search by bisection).
    bool ChanTimesNonDecreasing(int Chan) const;

    // ---- appearance (pixels, colours) ----
    int MarginTop() const { return FMarginTop; }
    void SetMarginTop(int Value);
    int MarginBottom() const { return FMarginBottom; }
    void SetMarginBottom(int Value);
    int MarginLeft() const { return FMarginLeft; }
    void SetMarginLeft(int Value);
    int MarginRight() const { return FMarginRight; }
    void SetMarginRight(int Value);
    TGridMode GridMode() const { return FGridMode; }
    void SetGridMode(TGridMode Value);
    // Stored without comparison; redraws every time.
    QFont Font() const { return FFont; }
    void SetFont(const QFont &Value);
    // Colour of every label text; black by default. Compares; redraws on a change.
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor Value);
    TColor GridColor() const { return FGridColor; }
    void SetGridColor(TColor Value);
    // Stored without comparison; below 1 stored as 1.
    int X_DistBetweenLines() const { return FX_DistBetweenLines; }
    void SetX_DistBetweenLines(int Value);
    bool X_LinesBetweenLabels() const { return FX_LinesBetweenLabels; }
    void SetX_LinesBetweenLabels(bool Value);
    // Stored as given, without comparison.
    int Y_DistBetweenLabels() const { return FY_DistBetweenLabels; }
    void SetY_DistBetweenLabels(int Value);
    int Y_DistBetweenLines() const { return FY_DistBetweenLines; }
    void SetY_DistBetweenLines(int Value);
    bool Y_LinesBetweenLabels() const { return FY_LinesBetweenLabels; }
    void SetY_LinesBetweenLabels(bool Value);
    // apSome reads back as apAll. Setting it gives every channel's Adaptive flag the new mode's
    // value (overwriting SetChanAdaptive) and redraws.
    TAdaptMode AdaptivePlot() const { return FAdaptivePlot; }
    void SetAdaptivePlot(TAdaptMode Value);
    // One channel's flag: drawn reduced to a min/max stroke per pen-width column of pixels.
    // SetChanAdaptive redraws also for an invalid channel; GetChanAdaptive of one is false.
    void SetChanAdaptive(int Chan, bool Value);
    bool GetChanAdaptive(int Chan) const;
    // Always "1.1.000"; the setter ignores its value.
    QString Version() const { return FVersion; }
    void SetVersion(const QString &Value);

    // ---- time window (days, 80-bit) ----
    // Moves the window to start at Value, keeping its duration.
    void SetStartTime(Extended Value);
    // Moves the window to end at Value, keeping its duration.
    void SetEndTime(Extended Value);
    // Keeps the end and moves the start to end - Value. No sign check.
    void SetDuration(Extended Value);
    // The window from Start to End exactly, its duration End - Start: a window made to show given
    // samples holds them, ends included, where End - Start and back would round. Ignored unless
    // both are finite and Start <= End.
    void SetWindow(Extended Start, Extended End);
    // SetDuration with a time of day ("01:30:00" is 0.0625), read as a time before it is tried as
    // a date and time; raises EConvertError.
    void SetDurationStr(const QString &Value);
    Extended Duration() const { return FDuration; }
    Extended StartTime() const { return FStartTime; }
    Extended EndTime() const { return FEndTime; }
    Extended TimeSpan() const { return FTimeSpan; }

    // ---- refresh ----
    // Renders now and schedules a paint, unless a drag or a render is in progress. Between
    // BeginUpdate and EndUpdate it only notes that a render is due.
    void Redraw();
    // Many changes at once render once: Redraw calls between these (nested pairs count as one)
    // are gathered into one Redraw at the last EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    // The off-screen image, without the markers (they are drawn on the shown image only). On a
    // screen whose device pixel ratio is above 1 it holds that many device pixels per logical
    // pixel (its devicePixelRatio()); layout and mouse stay logical.
    const QImage &Bitmap() const { return FBitmap; }
    // Renders done since construction: a program can tell whether a change of its own rendered.
    int RenderCount() const { return FRenderCount; }
    // The shown chart's render size and plot (the render size less the margins).
    int RenderWidth() const;
    int RenderHeight() const;
    int PlotWidth() const;
    int PlotHeight() const;

    // ---- pictures ----
    // Writes what the chart shows (the bitmap, without markers or zoom band): as PNG, whose
    // pixels are Bitmap()'s, or as SVG when the name ends in ".svg" (the same render as a vector
    // picture, text as text, at the bitmap's size in logical pixels). The file is written under
    // a temporary name in the same folder and renamed once complete. Raises EWriteError naming
    // the file and the reason (folder missing, no permission, disk full, unknown extension).
    void SavePicture(const QString &FileName);
    // The same for the current window rendered at Width x Height logical pixels; a size below 1
    // or beyond the picture limits (below) raises EWriteError and writes nothing.
    void SavePicture(const QString &FileName, int Width, int Height);
    // The current window rendered at Width x Height pixels into a new image (pixel ratio 1); the
    // bitmap, the shown image and the mappings the mouse uses stay as they are. Works on a chart
    // that was never shown; a null image for a size below 1. Raises ERangeError for a size
    // beyond the picture limits.
    QImage Picture(int Width, int Height);
    // The largest pictures made at a given size (Picture, SavePicture, kymo render): a side of
    // 32,768 pixels and 2^28 pixels in all (1 GiB of RGB32).
    static constexpr int MaxPictureSide = 32768;
    static constexpr std::int64_t MaxPicturePixels = std::int64_t {1} << 28;
    // Whether Width x Height is a picture size within those limits (and at least 1 x 1).
    static bool PictureSizeAllowed(int Width, int Height);

    // ---- mouse (the widget's own mouse events call these; x, y in control pixels) ----
    // Left: marker; Shift+left: zoom band; right: shift the selected channel's value scale;
    // Shift+right: pan. Any button's release ends the drag, at the last move's position. A
    // marker stays after its release: a solid line at its instant on the shown image, following
    // the window and hidden while its instant is outside it, until ClearMarkers or Esc.
    void ChartMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void ChartMouseMove(TShiftState Shift, int X, int Y);
    void ChartMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);

    // Events; called only when assigned.
    std::function<void(TKymo *Sender)> OnChangedTimeScale;
    // Inside OnChangedTimeScale: what made the change.
    TWindowChange LastWindowChange() const { return FLastWindowChange; }
    std::function<void(TKymo *Sender, int Chan)> OnChangedChanScale;
    // The marker's instant and every channel's value there, NaN where the sample read there is
    // a missing value: an empty reading.
    std::function<void(TKymo *Sender, TDateTime dt, const std::vector<Single> &Values)>
        OnChangedMarker;

    // ---- navigation: wheel, keys, zoom history (chart/KymoNavigation.cpp) ----
    // Wheel: a notch zooms the window around the time under the pointer by 1.25; with Shift it
    // pans a tenth of the window; with Ctrl it scales the selected channel's value range around
    // the value under the pointer. Keys, while the chart has the focus (a click gives it):
    // Left/Right pan a tenth, PgUp/PgDn a whole window, +/- zoom x2 around the middle, Home
    // FitAll, End ShowNewest, Backspace and Alt+Left ZoomBack, Alt+Right ZoomForward, Esc
    // ClearMarkers (left to the window when no marker is placed).
    //
    // These are the user's window changes: each, like a band zoom or a pan drag, pushes the
    // window it leaves on the zoom history and raises OnChangedTimeScale (the value scale:
    // OnChangedChanScale). Windows made by them stay between 1 ms and the date range. Window
    // changes made by code (SetStartTime, SetEndTime, SetDuration) do not enter the history.

    // Shows all samples of the enabled channels; one instant keeps the duration and is centred.
    // False (nothing changes) without samples or when the window is that already.
    bool FitAll();
    // Puts the newest sample of the enabled channels at the right edge, same duration.
    bool ShowNewest();
    // The window before the last user change / the one ZoomBack left; false when there is none.
    bool ZoomBack();
    bool ZoomForward();

    // ---- second marker and off-scale marks (chart/KymoMarkers.cpp, chart/KymoOffScale.cpp) ----
    // Ctrl + left drag places marker B (dashed, also once it stays). While B is placed, every
    // report of either
    // marker raises OnChangedMarkers with both instants and every channel's value at each (the
    // rule of OnChangedMarker). Before marker A was first placed, A is NaN and ValuesA empty.
    std::function<void(TKymo *Sender, TDateTime A, TDateTime B, const std::vector<Single> &ValuesA,
                       const std::vector<Single> &ValuesB)>
        OnChangedMarkers;
    // Forgets both markers' instants and takes their lines off the shown image (at the next
    // paint); OnChangedMarkers waits for the next marker B. Raises no event.
    void ClearMarkers();

    // When on, a channel whose drawn samples go above ScaleMax (below ScaleMin) gets a small
    // triangle in its colour at the plot's top (bottom) edge over each such pixel column.
    // Off by default, so pictures stay as they were. Compares, stores, redraws.
    bool OffScaleMarks() const { return FOffScaleMarks; }
    void SetOffScaleMarks(bool Value);

    // ---- legend (chart/KymoLegend.cpp) ----
    // When on, a box in a corner of the plot lists every enabled channel: a short line drawn as
    // its curve, its name and the text of its unit ("%.1f °C" shows "°C"). Rows that
    // the plot's height cannot hold are counted in a last row ("+3 more"). Off by default, so
    // pictures stay as they were; top left by default, where a scrolling curve's newest samples
    // are not. Each setter compares, stores and redraws.
    bool Legend() const { return FLegend; }
    void SetLegend(bool Value);
    TLegendCorner LegendCorner() const { return FLegendCorner; }
    void SetLegendCorner(TLegendCorner Value);

    // ---- log scale and colours (chart/KymoLogScale.cpp, chart/KymoChannels.cpp) ----
    // A channel on a log scale maps log10 of its values between ScaleMin and ScaleMax: its curve,
    // limit lines, off-scale marks and, while selected, the value axis (labels at decades, with
    // 2 and 5 or every mantissa between them where they fit). Values at or below 0 and NaN leave
    // a gap in its curve. Off by default and after InitChannels. Compares, stores, redraws.
    void SetChanLogScale(int Chan, bool Value);
    bool GetChanLogScale(int Chan) const;
    // Why a channel set to a log scale is drawn linear ("ScaleMin must be above 0 for a log
    // scale"); empty when it is drawn logarithmic, when it is not set to, or for no such channel.
    QString ChanLogScaleProblem(int Chan) const;

    // Gives channel i the colour PaletteColor(i), rendering once. Channels keep clRed until then.
    void ApplyPalette();
    // Colour I (cycling) of a palette of PaletteSize colours that tell channels apart.
    static TColor PaletteColor(int I);
    static constexpr int PaletteSize = 10;

    // ---- lanes (chart/KymoLanes.cpp) ----
    // When on, every enabled channel gets a lane of its own, top to bottom in channel order, all
    // of one height under one time axis: a title (name and unit in the channel's colour, bold for
    // a selected channel), a value axis with labels and grid from that channel's scale and unit
    // pattern, its limit lines when enabled and its off-scale marks. The time labels are drawn
    // once, under the last lane; the plot's left edge moves right as far as the widest value
    // label of any lane needs. Lanes lower than 40 pixels are left out and a note counts them.
    // Right drag, Ctrl+wheel and OnChangedChanScale then act on the channel of the lane under
    // the pointer; the markers, band zoom, pan, wheel and keys on the time of all lanes. A lane
    // of a log-scaled channel has a log axis. The titles name the lanes, so the legend is left
    // out. Off by default. Compares, stores, redraws.
    bool Lanes() const { return FLanes; }
    void SetLanes(bool Value);

    // ---- value axes (chart/KymoValueAxes.cpp) ----
    // With vaEnabled and lanes off, every enabled channel has a value axis left of the plot, in
    // its colour, its name above it, its labels from its own scale (log or linear) and unit
    // pattern: the selected channel's against the plot, carrying the grid across it as ever, the
    // others left of it in channel order. The plot's left edge moves right as far as the axes
    // need (at most to the middle of the picture) and the top margin grows to hold the names;
    // the curves, time grid, markers, zoom band and legend follow the moved plot. More than 8
    // axes, or axes wider than half the picture, leave the selected one's and a note. Lanes have
    // an axis each and ignore it. vaSelected by default, the one axis the chart always had.
    // Compares, stores, redraws.
    TValueAxes ValueAxes() const { return FValueAxes; }
    void SetValueAxes(TValueAxes Value);

protected:
    // Qt's events run under the handler guard: an error reaches the error box and the chart goes
    // on.
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

    // The paint-time size check, then the bitmap copied onto the shown image with the markers.
    void Paint();
    // Renders the chart into the bitmap, sized W x H (each only when above 0).
    void RenderTrend(int W, int H);
    // Draws the shown chart on Canvas, whose size stands for the bitmap's (RenderTrend's
    // drawing), with the frame on the control's size; the shown layout takes this render's axes.
    // A unit that is no valid label pattern gives plain number labels; the formatter's
    // EConvertError leaves here, after the whole picture is drawn, once per SetChanUnit.
    void RenderTo(TCanvas &Canvas);
    void SetRenderWidth(int W);
    void SetRenderHeight(int H);
    void Invalidate();
    // The bitmap's size in logical pixels (its pixels are that many times the pixel ratio).
    QSize BitmapSize() const;

private:
    bool ValidChan(int Chan) const;
    const TCHANNEL *Channel(int Chan) const;
    TCHANNEL *Channel(int Chan);
    template<typename T> void SetChanField(int Chan, T TCHANNEL::*Field, const T &Value);
    template<typename T> T GetChanField(int Chan, T TCHANNEL::*Field) const;
    template<typename T> void SetComparedField(T &Field, const T &Value);
    void SetMargin(int &Field, int Value);
    void SetChannelDefaults(int FromChan);
    void CheckBuffersFit(std::int64_t channels, std::int64_t slotCount) const;
    Single ChanExtreme(int Chan, bool Largest) const;
    struct TWindowExtremes
    {
        Single Largest;  // NaN left out: -infinity when there is nothing else
        Single Smallest; // likewise +infinity
    };
    TWindowExtremes ChanWindowExtremes(const TCHANNEL &C, int FromIdx) const;

    // Runs a mouse handler for Qt's event loop: an error ends the drag and reaches the error box.
    void GuardedMouse(const std::function<void()> &Handler);
    void EndDrag();
    // Feedback of the current drag between P1 and P2 on the shown image, and its effect.
    void DrawDragFeedback(TPoint P1, TPoint P2, TPenMode PenMode);
    void DrawOnScreen(const std::function<void(TCanvas &)> &Draw);
    void DrawMarker(TPoint P2, TPenMode PenMode);
    // Every channel's value at dt, NoOfChan+2 entries (empty channels and the last one 0).
    std::vector<Single> MarkerValues(TDateTime dt) const;
    void DrawZoomBand(TPoint P1, TPoint P2, TPenMode PenMode);
    void ApplyScaleDrag(TPoint P1, TPoint P2);
    void ApplyPanDrag(TPoint P1, TPoint P2);

    // Navigation (KymoNavigation.cpp).
    TTimeWindow CurrentWindow() const;
    // A user's window change: pushes the window left on the history, shows W (rendering once)
    // and raises OnChangedTimeScale. False when W is the current window or a drag is on.
    bool ApplyUserWindow(const TTimeWindow &W);
    // Shows W exactly, rendering once.
    void ShowWindow(const TTimeWindow &W);
    // ZoomBack or ZoomForward by the history's Back or Forward.
    bool StepThroughHistory(
        std::optional<TTimeWindow> (ZoomHistory::*Step)(const TTimeWindow &Current));
    // At the end of a drag: the window at its mouse-down enters the history if the drag moved it.
    void RecordDragWindowChange();
    // The extreme sample times of the enabled channels, NaN times left out.
    std::optional<std::pair<Extended, Extended>> EnabledDataSpan() const;
    bool HandleKey(int Key, Qt::KeyboardModifiers Modifiers);
    void HandleWheel(int Notches, Qt::KeyboardModifiers Modifiers, QPointF Position);
    bool ScaleValueRange(int Y, Extended Factor);
    void DrawFocusFrame(QPainter &Painter) const;

    // Where marker lines and the zoom band begin and end, from the top and bottom of the image.
    static constexpr int FeedbackInset = 5;

    // Markers (KymoMarkers.cpp).
    // The marker line's column for a pointer at X: clamped into the plot.
    int MarkerX(int X) const;
    // The time at marker column X, by the duration saved at mouse-down.
    TDateTime MarkerTime(int X) const;
    // A marker line at column X on the shown image (drag feedback), or on Canvas.
    void DrawMarkerLine(int X, TPenMode PenMode, TPenStyle Style);
    void StrokeMarkerLine(TCanvas &Canvas, int X, TPenMode PenMode, TPenStyle Style) const;
    // The column at which a kept marker at instant T stands under the shown render's time axis;
    // none when it is not placed, is being dragged in DragMode (its feedback shows it) or lies
    // outside the window.
    std::optional<int> KeptMarkerX(const std::optional<TDateTime> &T, TMouseMode DragMode) const;
    // The shown image afresh: the bitmap with the kept markers drawn on it.
    void ShowBitmap();
    // Esc: ClearMarkers; false (the key left to others) when nothing is placed or a drag is on.
    bool ClearMarkersByKey();
    void DrawMarkerB(TPoint P2, TPenMode PenMode);
    // Raises OnChangedMarkers when marker B is placed and the event assigned.
    void ReportMarkers();

    // Off-scale marks (KymoOffScale.cpp): the columns started for a channel's curve when the marks
    // are on (else nullptr), and the triangles of the columns it noted.
    void DrawLegend(TCanvas &Canvas, const TChartLayout &L);
    OffScaleColumns *BeginOffScale(const TChartLayout &L, int Chan);
    void DrawOffScaleMarks(TCanvas &Canvas, const TChartLayout &L, int Chan);

    TChartMargins Margins() const;
    // The shown layout for the render size W x H and the current margins.
    void UpdatePlotArea(int W, int H);
    // The layout the control has at its current size (the shown render's, unless the control
    // was resized since: the render follows at the next paint). The mouse maps through it.
    TChartLayout ControlLayout() const;
    // Draws the chart on Canvas by Layout, which takes the render's time and value axes.
    // The shown render also hands its lanes to ShownLanes and its value axes to ShownAxes.
    void Render(TCanvas &Canvas, TChartLayout &Layout, TLaneLayout *ShownLanes = nullptr,
                TValueAxesLayout *ShownAxes = nullptr);
    // Pictures: a render on another canvas at another size, by a layout of its own.
    void RenderAside(QSize Size, TCanvas &Canvas);
    void SaveSvg(const QString &FileName, QSize Size);
    // Device resolution: the bitmap at W x H logical pixels times Ratio, drawn through QPainter.
    void RenderScaled(int W, int H, qreal Ratio);
    bool BitmapRatioStale() const;
    // Draws on an image at its pixel ratio, in logical pixels.
    static void DrawOnImage(QImage &Image, const std::function<void(TCanvas &)> &Draw);

    // The drawing of one render, by its layout L.
    void DrawFrameAndGrid(TCanvas &Canvas, const TChartLayout &L);
    // The pen, brush and font the frame and grids start from.
    void ResetFrameDrawing(TCanvas &Canvas) const;
    // The plot's frame and its grids, without the background around it.
    void DrawPlotFrameAndGrid(TCanvas &Canvas, const TChartLayout &L);
    void DrawTimeGrid(TCanvas &Canvas, const TChartLayout &L);
    void DrawTimeLabel(TCanvas &Canvas, const TChartLayout &L, const TTimeGrid &Grid, Extended T,
                       int X, bool &DateDrawn, std::int64_t &LastDateDay);
    void DrawCalendarGrid(TCanvas &Canvas, const TChartLayout &L);
    void DrawTimeGridLine(TCanvas &Canvas, const TChartLayout &L, int X, bool Major, bool Label);
    void DrawCalendarLabel(TCanvas &Canvas, const TChartLayout &L, const QString &Text, int X,
                           std::int64_t &LabelRight);
    void DrawValueGrid(TCanvas &Canvas, const TChartLayout &L);
    // One value line at Y for the value V: labelled or not, across the plot or as a tick.
    // Step: the distance of the grid's lines, which tells the label's noise from its digits.
    void DrawValueGridLine(TCanvas &Canvas, const TChartLayout &L, int Y, Extended V, bool Label,
                           Extended Step);
    // The value grid of a log scale: labels and lines at its ticks (chart/KymoLogScale.cpp).
    void DrawLogValueGrid(TCanvas &Canvas, const TChartLayout &L, const ValueScale &Scale);
    // The scale a channel is drawn on: logarithmic when set to and its ends allow.
    ValueScale ChanValueScale(int Chan) const;
    QString ValueLabel(Extended V, Extended Step);
    void DrawChannel(TCanvas &Canvas, const TChartLayout &L, int Chan, double PixelTime);
    void DrawLimitLines(TCanvas &Canvas, const TChartLayout &L, const TCurveScale &Scale, int Chan,
                        int FromIdx);
    void AppendEntryPoint(const TChartLayout &L, const TCurveScale &Scale,
                          const SampleBuffer &Samples, int I);
    void AppendExitPoint(const TChartLayout &L, const TCurveScale &Scale,
                         const SampleBuffer &Samples, int I);
    template<typename Thinning>
    int FeedCurve(const SampleBuffer &Samples, int From, Thinning &Thin) const;
    std::int64_t SlotAfterWindow(const SampleBuffer &Samples, std::int64_t From) const;
    // Value labels of channel Chan's unit pattern from here on.
    void UseUnitOf(int Chan);

    // Lanes (KymoLanes.cpp): the render by lanes, their geometry for Chart's layout, the widest
    // value label of one lane's axis, and what is drawn around the lanes' plots.
    void RenderLanes(TCanvas &Canvas, TChartLayout &Layout, TLaneLayout *ShownLanes);
    TLaneLayout LayOutLanes(TCanvas &Canvas, const TChartLayout &Chart);
    int WidestValueLabel(TCanvas &Canvas, const TChartLayout &L);
    int LaneLabelDistance(TCanvas &Canvas, const TChartLayout &Lane) const;
    void DrawLaneTitle(TCanvas &Canvas, const TLaneLayout &Lanes, int Lane);
    void DrawHiddenLanesNote(TCanvas &Canvas, const TLaneLayout &Lanes);
    // The channel whose value scale a right drag or Ctrl+wheel at row Y acts on: the lane's under
    // the pointer, else the selected channel.
    TValueScaleTarget ValueScaleTargetAt(int Y) const;

    // Value axes (KymoValueAxes.cpp): their geometry for Chart's layout (none unless vaEnabled
    // applies); the frame and grids with the axes (without axes, DrawFrameAndGrid); the axes
    // beside the selected one's, their names and the note.
    TValueAxesLayout LayOutValueAxes(TCanvas &Canvas, const TChartLayout &Chart);
    void DrawFrameGridAndAxes(TCanvas &Canvas, const TChartLayout &L, const TValueAxesLayout &Axes);
    std::vector<int> ValueAxisChannels() const;
    void DrawValueAxes(TCanvas &Canvas, const TValueAxesLayout &Axes);
    void DrawValueAxis(TCanvas &Canvas, const TValueAxesLayout &Axes, int Axis);

    std::unique_ptr<TKymoPrivate> FImpl; // channels, layout, history, caches
    // The channel store's entries as AddValue reads them: one load from the chart, not a walk
    // through FImpl (BM_AddValueFull in bench/AddValueBench.cpp). SetNoOfChan, the one place
    // that resizes the store, keeps them equal to FImpl->Channels.Chan.
    TCHANNEL *FChanData = nullptr;
    std::size_t FChanBytes = 0; // entries times their size: AddValue checks a channel in bytes

    // Refresh flags (see Redraw and Paint).
    bool FSizeChanged = false;
    bool FRendering = false;
    bool FDragging = false;
    TWindowChange FLastWindowChange = wcDrag;
    bool FLegend = false;
    TLegendCorner FLegendCorner = lcTopLeft;
    int FInvalidateCount = 0; // schedules of a paint since construction
    int FUpdateDepth = 0;     // BeginUpdate calls not yet ended
    bool FRedrawDue = false;  // a Redraw was held back by BeginUpdate

    int FNoOfChan = 0;
    int FDataDeep = 0;
    int FSelChan = 0;

    int FMarginTop = 0;
    int FMarginBottom = 0;
    int FMarginLeft = 0;
    int FMarginRight = 0;
    TGridMode FGridMode = gmNone;
    QFont FFont;
    TColor FFontColor = clBlack;
    TColor FColor = 0;
    TColor FBorderColor = 0;
    TColor FGridColor = 0;
    int FX_DistBetweenLines = 0;
    bool FX_LinesBetweenLabels = false;
    int FY_DistBetweenLabels = 0;
    int FY_DistBetweenLines = 0;
    bool FY_LinesBetweenLabels = false;
    TAdaptMode FAdaptivePlot = apNone;
    QString FVersion;

    QImage FBitmap;
    int FRenderCount = 0;

    Extended FStartTime = 0;
    Extended FEndTime = 0;
    Extended FDuration = 0;
    Extended FTimeSpan = 0;
    int FWindowDepth = 0; // nesting of the window setters

    QString FUnitText;               // value-label pattern: the Unit of channel FUnitChan
    bool FUnitUsable = false;        // FUnitText formats; false after it failed in this render
    std::exception_ptr FRenderFault; // the unit pattern's error, raised once the render is done
    QImage FSpareBitmap;             // takes a render while the shown image shares FBitmap's pixels

    QImage FScreen; // what the control shows: the bitmap, the kept markers, a drag's feedback
    bool FPaintPending = true; // Invalidate was called: the next paint runs Paint

    QCursor FSavedCursor;
    TMouseMode FMouseMode = mmNone;
    TPoint FDownPt;
    TPoint FCurPt;
    Single FSavedScaleMax = 0;
    Single FSavedScaleMin = 0;
    double FSavedStart = 0;
    double FSavedEnd = 0;
    double FSavedDuration = 0;

    int FWheelRemainder = 0; // eighths of a degree short of a whole notch
    std::optional<TDateTime> FMarkerA;
    std::optional<TDateTime> FMarkerB;
    bool FOffScaleMarks = false;
    bool FLanes = false;
    bool FTimeLabels = true; // false for the lanes above the last: time grid without its labels
    int FUnitChan = 0;       // the channel whose Unit FUnitText is
    TValueAxes FValueAxes = vaSelected;
    bool FAxisColours = false; // value labels in their channel's colour (an axis per channel)
    bool FGridAcross = true;   // false for the axes beside the selected one's: ticks only
};
