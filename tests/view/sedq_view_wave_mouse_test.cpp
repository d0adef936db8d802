// The mouse over the waveform: a click on the time-bar row inserts a bar, a bar is dragged to a
// new sample, the zoom rectangle and the right-button zoom out, and the tooltips of the value and
// waveform columns and of the ruler; bars and the lock mode placed in the window are the
// document's, so closing asks before they go.
#include "sedq_waveform_test_support.h"

#include "host/afcq.h"
#include "host/standin/qui_control.h"

#include <QMenu>
#include <QMessageBox>
#include <QTest>

namespace
{
// Row a alternates per sample, with odd samples 1 and even samples 0. Row b is 0 before depth/2
// and 1 from there on, so depth 100 gives b = 0 on samples 0–49 and 1 on 50–99. Bars are stored
// exactly as passed, so a test can open a document that already has bars at chosen samples.
WAVE_DOCUMENT counter_document(int depth, std::vector<int> timebars = {})
{
    WAVE_DOCUMENT d;
    d.depth = depth;
    d.rows = {{"top|a"}, {"top|b"}};
    // Both strings are sized to depth first, so the loop can write each sample by index.
    std::string a(size_t(depth), '0');
    std::string b(size_t(depth), '0');
    for (int s = 0; s < depth; ++s)
    {
        a[size_t(s)] = s % 2 ? '1' : '0';
        b[size_t(s)] = s >= depth / 2 ? '1' : '0';
    }
    d.channels = {a, b};
    d.timebars = std::move(timebars);
    return d;
}
} // namespace

// The helpers send synthetic mouse events straight to the view, so hover, press, drag and release
// arrive exactly in the order a test writes them.
class wave_mouse_test : public waveform_test
{
protected:
    // The event's own button is NoButton, as for any move, while buttons carries what is held, so
    // passing LeftButton makes the move a drag.
    void move_to(QPoint point, Qt::MouseButtons buttons = Qt::NoButton, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QMouseEvent move(QEvent::MouseMove, point, Qt::NoButton, buttons, keys);
        QApplication::sendEvent(view(), &move);
    }

    // The changed button and the held-buttons mask are the same single button.
    void press(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, point, button, button, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
    }

    // A release reports no held buttons; settle() then runs whatever the release queued, so
    // assertions see the result.
    void release(QPoint point, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, point, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view(), &event);
        settle();
    }

    // Inner cell (0, 23) is used as the time-bar row; tests pair its vertical centre with an x
    // from find_point(sample).
    int bar_row_y() { return inner_cell(0, 23).center().y(); }
};

TEST_F(wave_mouse_test, a_click_on_the_time_bar_row_inserts_a_bar_and_a_drag_moves_it)
{
    open_waves(counter_document(100));
    focus_view();
    view()->on_fit_in_window();
    // Hovering before the press lets the test check the pointing-hand cursor and the insert
    // tooltip first.
    const QPoint at(view()->find_point(30), bar_row_y());
    move_to(at);
    ASSERT_EQ(view()->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(tooltip_at(at), "click to insert time bar");
    const int before = view()->get_timebar_count();
    press(at);
    release(at);
    ASSERT_EQ(view()->get_timebar_count(), before + 1);
    // The new bar is read at the last index; NEAR allows one sample of rounding between pixel and
    // sample.
    const int bar = view()->get_timebar_count() - 1;
    EXPECT_NEAR(view()->get_timebar(bar), 30, 1);

    // The first bar opens the value column, which moves the waveform to the right.
    const QPoint on_bar(view()->find_point(view()->get_timebar(bar)), bar_row_y());
    move_to(on_bar);
    ASSERT_EQ(view()->cursor().shape(), Qt::SizeHorCursor) << "over the bar";
    press(on_bar);
    const QPoint to(view()->find_point(60), bar_row_y());
    move_to(to, Qt::LeftButton);
    release(to);
    // Every bar is scanned, so the check does not depend on the index the moved bar ends up at.
    bool moved = false;
    for (int index = 0; index < view()->get_timebar_count(); ++index)
        moved = moved || std::abs(view()->get_timebar(index) - 60) <= 1;
    EXPECT_TRUE(moved) << "the bar follows the mouse and stays where it is dropped";
    EXPECT_EQ(view()->get_timebar_count(), before + 1);
}

TEST_F(wave_mouse_test, bars_and_the_lock_mode_placed_in_the_window_mark_the_document_and_closing_asks)
{
    // The enumerators index names, so their order must match that array.
    enum WORK
    {
        INSERT_BAR,
        MOVE_BAR,
        LOCK_MODE
    };
    const char* const names[] = {"a bar inserted by a click", "a bar dragged to another sample",
                                 "the lock mode picked in the Edit menu"};
    for (WORK work : {INSERT_BAR, MOVE_BAR, LOCK_MODE})
    {
        SCOPED_TRACE(names[work]);
        // Each pass reopens a fresh document with one bar at sample 50, so the insert pass ends
        // with two bars and the move pass drags bar 0.
        open_waves(counter_document(100, {50}));
        // The path is kept so that, after closing, the saved file can be reopened and read back.
        const QString path = QString::fromLocal8Bit(frame()->get_file_path().fullpath().c_str());
        focus_view();
        view()->on_fit_in_window();
        // The window must be unmodified after opening and fitting, so the later modified flag
        // comes only from the work of this pass.
        ASSERT_FALSE(frame()->isWindowModified());
        const SEDQ_LOCK_MODE lock_mode = tx()->get_lock_mode(false);
        if (work == INSERT_BAR)
        {
            const QPoint at(view()->find_point(30), bar_row_y());
            move_to(at);
            press(at);
            release(at);
            ASSERT_EQ(view()->get_timebar_count(), 2);
        }
        else if (work == MOVE_BAR)
        {
            const QPoint on_bar(view()->find_point(50), bar_row_y());
            move_to(on_bar);
            ASSERT_EQ(view()->cursor().shape(), Qt::SizeHorCursor);
            press(on_bar);
            const QPoint to(view()->find_point(70), bar_row_y());
            move_to(to, Qt::LeftButton);
            release(to);
            ASSERT_NEAR(view()->get_timebar(0), 70, 1);
        }
        else
        {
            // The starting mode must differ from incremental, or triggering the action would
            // change nothing to save.
            ASSERT_NE(lock_mode, SEDQ_LOCK_MODE_ALLOW_INCREMENTAL);
            // The Edit menu is signalled as if opening before its lock-mode action is triggered.
            emit frame()->get_menu_record()->edit_menu->aboutToShow();
            tx()->get_action(AFCQ_SEDQ_LOCK_MODE_INCREMENTAL_ACTION, QVariant())->trigger();
            settle();
            ASSERT_EQ(tx()->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_INCREMENTAL);
        }
        EXPECT_TRUE(frame()->isWindowModified());
        // A Save answer is queued for the prompt starting with this text; the count of zero
        // afterwards proves the close consumed it.
        standin::qui::push_dialog_answer("Do you want to save the changes to", QMessageBox::Save);
        EXPECT_TRUE(frame()->close());
        EXPECT_EQ(standin::qui::pending_dialog_answers(), 0) << "closing asked to save";
        standin::qui::reset();
        m_frames.clear();

        open(path);
        // The buffer holds four entries, more than any pass expects; count is how many bars the
        // file gave back.
        int bars[4] = {};
        const int count = tx()->get_tx_instance()->get_position_data("timebars", bars, 4);
        if (work == INSERT_BAR)
        {
            // The inserted bar is expected at index 1, after the bar at 50 the document started
            // with.
            EXPECT_EQ(count, 2);
            EXPECT_NEAR(bars[1], 30, 1);
        }
        else if (work == MOVE_BAR)
        {
            EXPECT_EQ(count, 1);
            EXPECT_NEAR(bars[0], 70, 1);
        }
        else
            EXPECT_EQ(tx()->get_lock_mode(false), SEDQ_LOCK_MODE_ALLOW_INCREMENTAL);
        m_frames.clear();
    }
}

TEST_F(wave_mouse_test, the_zoom_rectangle_and_the_right_button)
{
    open_waves(counter_document(1000));
    focus_view();
    view()->on_fit_in_window();
    // Two pixels below the top of inner cell (4, 23) lies inside the waveform, where the zoom
    // cursor shows.
    const int y = inner_cell(4, 23).top() + 2;
    const QPoint from(view()->find_point(200), y);
    // The rectangle spans samples 200 to 500, so the zoomed window should be about 300 samples
    // wide and start at 200.
    const QPoint to(view()->find_point(500), y + 12);
    move_to(from);
    ASSERT_EQ(view()->cursor().shape(), Qt::BitmapCursor) << "the zoom cursor";
    press(from);
    move_to(to, Qt::LeftButton);
    release(to);
    EXPECT_NEAR(view()->get_window_width(), 300.0, 2.0) << "zoomed to the rectangle";
    EXPECT_NEAR(view()->get_first_transition(), 200, 1);

    const double zoomed = view()->get_window_width();
    const QPoint middle(view()->find_point(350), y);
    move_to(middle);
    // The right button is pressed and released at sample 350, inside the zoomed window.
    QMouseEvent right_press(QEvent::MouseButtonPress, middle, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(view(), &right_press);
    release(middle, Qt::RightButton);
    EXPECT_GT(view()->get_window_width(), zoomed) << "a right click zooms out";
}

TEST_F(wave_mouse_test, value_tooltips_stay_inside_the_data)
{
    // With depth 100 the samples are 0–99, so a bar at 100 stands one past the data.
    open_waves(counter_document(100, {100}));
    view()->on_fit_in_window();
    ASSERT_GT(view()->get_timebar_count(), 0);
    ASSERT_EQ(view()->get_timebar(0), 100) << "the master stands at the end of the data";
    EXPECT_EQ(tooltip_at(inner_cell(4, 22).center()), "No Data") << "one past the last sample";

    m_frames.clear();
    // At sample 51, a is 1 because 51 is odd, and b is 1 because 51 >= 100/2.
    open_waves(counter_document(100, {51}));
    view()->on_fit_in_window();
    EXPECT_EQ(tooltip_at(inner_cell(3, 22).center()), "1") << "a at sample 51";
    EXPECT_EQ(tooltip_at(inner_cell(4, 22).center()), "1") << "b from the middle on";

    const QRect wave = inner_cell(4, 23);
    // One pixel inside the waveform's left edge lies near sample 0, where b is still 0.
    const QString left = tooltip_at(QPoint(wave.left() + 1, wave.center().y()));
    EXPECT_EQ(left, "0") << "b before the middle";
    // Two pixels from the view's right edge may lie past the data; the tooltip must still show a
    // real value, and no internal error may be logged.
    const QString past = tooltip_at(QPoint(view()->width() - 2, wave.center().y()));
    EXPECT_TRUE(past == "0" || past == "1") << past.toStdString() << ": clamped to the last sample";
    EXPECT_TRUE(internal_errors().empty());
}

TEST_F(wave_mouse_test, ruler_tooltips_name_the_sample)
{
    open_waves(counter_document(100, {40}));
    view()->on_fit_in_window();
    // Hovering the bar at 40 shows the resize cursor, and its tooltip names the sample.
    const QPoint at(view()->find_point(40), bar_row_y());
    move_to(at);
    ASSERT_EQ(view()->cursor().shape(), Qt::SizeHorCursor);
    EXPECT_TRUE(tooltip_at(at).startsWith("Sample ")) << tooltip_at(at).toStdString();
    // Item (2, 23) is the ruler row; the tooltip is taken at sample 25, away from any bar.
    const QPoint ruler(view()->find_point(25), inner_cell(2, 23).center().y());
    EXPECT_TRUE(tooltip_at(ruler).startsWith("Sample ")) << tooltip_at(ruler).toStdString();
}

// The ruler and the time bars share one scale: its labelled, tallest ticks stand a marker width
// apart counted from the trigger, as the bars count.
TEST_F(wave_mouse_test, the_ruler_counts_from_the_trigger)
{
    WAVE_DOCUMENT document = counter_document(100);
    document.trigger_position = 37;
    open_waves(document);
    view()->on_fit_in_window();
    const int marker = view()->get_marker_width();
    ASSERT_GT(marker, 1);
    const QImage image = render();
    QRect ruler;
    ASSERT_TRUE(view()->get_item_rect(2, 23, &ruler));
    // tick counts the pixels in the ruler's column at that sample's x that have the time-bar
    // colour, so a taller tick scores more.
    const auto tick = [&](int sample) {
        int inked = 0;
        for (int y = ruler.top(); y <= ruler.bottom(); ++y)
            inked += image.pixelColor(view()->find_point(sample), y) ==
                     AFCQ_COLOR(AFCQ_COLOR_TIME_BAR).get_color();
        return inked;
    };
    // With marker 10, samples 27 to 47 are checked, except 27, 37 and 47; each must score below
    // the ticks at 37 and 47.
    for (int sample = 37 - marker; sample <= 37 + marker; ++sample)
        if (sample != 37 && sample != 37 - marker && sample != 37 + marker)
        {
            EXPECT_LT(tick(sample), tick(37)) << "sample " << sample;
            EXPECT_LT(tick(sample), tick(37 + marker)) << "sample " << sample;
        }
}
