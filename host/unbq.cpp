// Node-finder stand-in: a real dialog over the project's netlists (pattern, list, multiple
// selection, insert), the single-node finder behind the dynamic loader, and the seams that
// script both.
#include "host/unbq.h"

#include "host/dbmui.h"
#include "host/standin/afcq_control.h"
#include "host/standin/standin.h"
#include "host/standin/thr_control.h"
#include "host/standin/unbq_control.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <deque>
#include <list>

namespace
{
// The same client name is given when the netlist is borrowed and when it is returned, so the two
// calls pair up.
constexpr const char* CLIENT = "unbq";
constexpr int NAME_COLUMN = 0;
constexpr int FLAGS_COLUMN = 2;
// ENTRY_ROLE holds the row's entry inside a one-element list. POPULATED_ROLE marks a bus whose
// members have been added.
constexpr int ENTRY_ROLE = Qt::UserRole + 1;
constexpr int POPULATED_ROLE = Qt::UserRole + 2;

// `filters` collects every filter passed to set_filter() and to the single-node finder.
// `single_results` queues scripted answers for that finder, oldest first.
struct unbq_state
{
    int created = 0;
    std::vector<std::string> filters;
    std::deque<AFCQ_INSTANCE_NAME_LIST> single_results;
};

unbq_state& unbq_standin()
{
    static unbq_state s;
    return s;
}

// Guarded pointers, so destroyed dialogs turn null and are pruned by live_dialog(). The list is
// kept outside unbq_state, so reset_unbq() leaves it alone.
QList<QPointer<UNBQ_DIALOG>>& dialogs()
{
    static QList<QPointer<UNBQ_DIALOG>> list;
    return list;
}

void reset_unbq()
{
    unbq_standin() = unbq_state();
}

const standin::reset_registrar unbq_registrar(&reset_unbq);

struct unbq_loader_registrar
{
    unbq_loader_registrar()
    {
        // Registered during static initialisation, so thr_drl_load() of this library name succeeds
        // in any test that links this source.
        standin::thr::register_function("prj_unbq.dll", "unbq_dyn_node_finder_dialog_instance_name_widget",
                                        reinterpret_cast<void*>(&unbq_dyn_node_finder_dialog_instance_name_widget));
    }
} const unbq_loader;

AFCQ_INSTANCE_NAME entry_of(HDB_INSTANCE_NAME* name)
{
    // Both dimension bounds are copied for every name; kind_text() shows only as many as
    // size_dimension() gives.
    const QPair<int, int> first(name->get_dimension(0).first, name->get_dimension(0).second);
    const QPair<int, int> second(name->get_dimension(1).first, name->get_dimension(1).second);
    return AFCQ_INSTANCE_NAME(name->size_dimension(), QString::fromStdString(name->get_hpath_to_root()),
                              name->get_flags().get(), first, second);
}

// The finder lists what can be tapped: buses (not the rows inside them) and single nodes, never
// the hierarchy levels that only hold other instances.
bool is_listed(HDB_INSTANCE_NAME* name)
{
    // Any name whose parent has dimensions is a row inside a bus, and such rows are added only
    // when their bus is expanded.
    HDB_INSTANCE_NAME* parent = name->get_parent();
    if (parent != nullptr && parent->size_dimension() != 0)
        return false;
    if (name->size_dimension() != 0)
        return true;
    // A name without dimensions is listed only when it has no children and a non-zero flag word.
    return name->begin_child(0) == name->end_child(0) && name->get_flags().get() != 0;
}

QString kind_text(const AFCQ_INSTANCE_NAME& entry)
{
    // Kind 0 gives "node", kind 1 gives one range such as "[7..0]", and kind 2 appends the second
    // range, as in "[7..0][3..0]".
    if (entry.get_kind() == 0)
        return QStringLiteral("node");
    const auto bounds = [](QPair<int, int> d) { return QStringLiteral("[%1..%2]").arg(d.first).arg(d.second); };
    QString text = bounds(entry.get_first_dimension());
    if (entry.get_kind() == 2)
        text += bounds(entry.get_second_dimension());
    return text;
}

QTreeWidgetItem* make_item(const AFCQ_INSTANCE_NAME& entry)
{
    const HDB_INSTANCE_NAME_FLAG flags(entry.get_flags());
    auto* item = new QTreeWidgetItem(
        {entry.get_full_name(), kind_text(entry), QString::fromStdString(flags.describe())});
    // The tooltip shows the flags as eight zero-padded hex digits; a value of 255 shows as
    // 0x000000ff.
    item->setToolTip(FLAGS_COLUMN, QStringLiteral("0x%1").arg(flags.get(), 8, 16, QChar('0')));
    item->setData(NAME_COLUMN, ENTRY_ROLE, QVariant::fromValue(AFCQ_INSTANCE_NAME_LIST{entry}));
    // Buses show an expand arrow while still childless, which lets on_item_expanded() fill them on
    // demand.
    if (entry.get_kind() != 0)
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return item;
}

AFCQ_INSTANCE_NAME entry_in(const QTreeWidgetItem* item)
{
    // A row without stored data yields a default-constructed entry.
    const AFCQ_INSTANCE_NAME_LIST list = item->data(NAME_COLUMN, ENTRY_ROLE).value<AFCQ_INSTANCE_NAME_LIST>();
    return list.isEmpty() ? AFCQ_INSTANCE_NAME() : list.front();
}

// Runs `use` on the netlist of that type while the project lends it; nothing without one.
template <typename USE>
void with_netlist(bool post_fitting, USE use)
{
    // Manager 0 is asked for the post-fit or the pre-synthesis netlist. `use` runs only when one
    // is lent, and the netlist is given back at once afterwards.
    DBMUI_MANAGER* manager = DBMUI_MANAGER::get_dbmui_manager(0);
    HDB_NAMESPACE* names =
        manager == nullptr ? nullptr
                           : manager->get_hdb_cmp_action_pt_instance(
                                 CLIENT, post_fitting ? HDB_NAMESPACE::PDB_POST_FIT : HDB_NAMESPACE::PDB_PRE_SYNTHESIS,
                                 false, nullptr, false);
    if (names == nullptr)
        return;
    use(names);
    manager->unget_hdb_cmp_action_pt_instance(&names, CLIENT);
}
} // namespace

UNBQ_DIALOG::UNBQ_DIALOG(QWidget* frame, int mode) : QDialog(frame), m_mode(mode)
{
    // Mode 0 is modal, has single selection and OK/Cancel, and closes on insert. Any other mode is
    // modeless, allows extended selection, has Insert/Close and stays open after inserting.
    setModal(mode == 0);
    setWindowTitle(QStringLiteral("Node Finder"));
    make_widgets();
    ++unbq_standin().created;
    // Appended last, so live_dialog() returns the most recently created dialog still alive.
    dialogs().append(this);
    standin::record_call("unbq:UNBQ_DIALOG(" + std::to_string(mode) + ")");
}

void UNBQ_DIALOG::make_widgets()
{
    m_pattern = new QLineEdit(QStringLiteral("*"), this);
    auto* list_button = new QPushButton(QStringLiteral("&List"), this);
    m_results = new QTreeWidget(this);
    m_results->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Bits"), QStringLiteral("Flags")});
    m_results->setSelectionMode(m_mode == 0 ? QAbstractItemView::SingleSelection
                                            : QAbstractItemView::ExtendedSelection);
    m_results->header()->setStretchLastSection(false);
    m_results->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Every column fits its contents except the name column, which takes the spare width.
    m_results->header()->setSectionResizeMode(NAME_COLUMN, QHeaderView::Stretch);
    m_results->setTextElideMode(Qt::ElideMiddle);
    m_status = new QLabel(this);
    auto* buttons = new QDialogButtonBox(this);
    m_insert = buttons->addButton(m_mode == 0 ? QStringLiteral("OK") : QStringLiteral("&Insert"),
                                  QDialogButtonBox::AcceptRole);
    buttons->addButton(m_mode == 0 ? QDialogButtonBox::Cancel : QDialogButtonBox::Close);
    auto* search = new QHBoxLayout;
    auto* named = new QLabel(QStringLiteral("&Named:"), this);
    named->setBuddy(m_pattern);
    search->addWidget(named);
    search->addWidget(m_pattern, 1);
    search->addWidget(list_button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(search);
    layout->addWidget(m_results, 1);
    layout->addWidget(m_status);
    layout->addWidget(buttons);
    resize(640, 460);
    connect(list_button, &QPushButton::clicked, this, &UNBQ_DIALOG::list_nodes);
    connect(m_pattern, &QLineEdit::returnPressed, this, &UNBQ_DIALOG::list_nodes);
    connect(m_insert, &QPushButton::clicked, this, &UNBQ_DIALOG::on_insert);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_results, &QTreeWidget::itemExpanded, this, &UNBQ_DIALOG::on_item_expanded);
    connect(m_results, &QTreeWidget::itemSelectionChanged, this, &UNBQ_DIALOG::on_selection_changed);
    connect(m_results, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Making the double-clicked item current also selects it, so on_insert() inserts that
        // item.
        m_results->setCurrentItem(item);
        on_insert();
    });
    // Runs once with an empty list, so Insert starts out disabled.
    on_selection_changed();
}

void UNBQ_DIALOG::set_filter(const char* filter)
{
    // A null filter becomes empty. The filter then picks the netlist through is_post_fitting() and
    // triggers an immediate listing.
    m_filter = QString::fromUtf8(filter ? filter : "");
    setWindowTitle(QStringLiteral("Node Finder - %1").arg(m_filter));
    unbq_standin().filters.push_back(m_filter.toStdString());
    standin::record_call("unbq:set_filter(" + m_filter.toStdString() + ")");
    list_nodes();
}

void UNBQ_DIALOG::clear_selected_node()
{
    m_results->clearSelection();
    standin::record_call("unbq:clear_selected_node()");
}

bool UNBQ_DIALOG::is_post_fitting() const
{
    // Any filter ending in "post-fitting" selects the post-fit netlist; every other filter,
    // including an empty one, selects pre-synthesis.
    return m_filter.endsWith(QLatin1String("post-fitting"));
}

void UNBQ_DIALOG::set_pattern(const QString& pattern)
{
    m_pattern->setText(pattern);
    list_nodes();
}

void UNBQ_DIALOG::list_nodes()
{
    m_results->clear();
    // A blank or all-space pattern lists everything. A non-blank pattern is passed on untrimmed.
    const QByteArray pattern = (m_pattern->text().trimmed().isEmpty() ? QStringLiteral("*") : m_pattern->text()).toUtf8();
    int matches = 0;
    QList<QTreeWidgetItem*> items;
    with_netlist(is_post_fitting(), [&](HDB_NAMESPACE* names) {
        std::list<HDB_INSTANCE_NAME*> found;
        names->get_rooted_at()->find_descendants_matching_wildcard(pattern.constData(), &found);
        for (HDB_INSTANCE_NAME* name : found)
        {
            if (!is_listed(name))
                continue;
            // Every listed match is counted, but only the first MAX_LISTED get rows; the status
            // line then reports both the full count and the cap.
            if (++matches <= MAX_LISTED)
                items.append(make_item(entry_of(name)));
        }
    });
    // All rows are added in one call once the netlist has been returned.
    m_results->addTopLevelItems(items);
    m_status->setText(matches > MAX_LISTED
                          ? QStringLiteral("%1 nodes found; the first %2 are listed").arg(matches).arg(MAX_LISTED)
                          : QStringLiteral("%1 nodes found").arg(matches));
}

// Bus members are listed when their bus is opened, so a listing of many buses stays small.
void UNBQ_DIALOG::on_item_expanded(QTreeWidgetItem* item)
{
    // The mark is set before the lookup, so an expansion that finds no netlist or no bus is not
    // retried on the next expand.
    if (item->data(NAME_COLUMN, POPULATED_ROLE).toBool())
        return;
    item->setData(NAME_COLUMN, POPULATED_ROLE, true);
    const QByteArray full_name = entry_in(item).get_full_name().toUtf8();
    with_netlist(is_post_fitting(), [&](HDB_NAMESPACE* names) {
        std::vector<HDB_INSTANCE_NAME*> members;
        // The bus is looked up again by full name in the netlist lent now, not through a pointer
        // kept from the listing.
        if (HDB_INSTANCE_NAME* bus = names->get_instance_name(full_name.constData()))
            bus->get_members(&members);
        for (HDB_INSTANCE_NAME* member : members)
            item->addChild(make_item(entry_of(member)));
    });
}

void UNBQ_DIALOG::on_selection_changed()
{
    m_insert->setEnabled(!m_results->selectedItems().isEmpty());
}

bool UNBQ_DIALOG::select_names(const QStringList& full_names)
{
    m_results->clearSelection();
    bool all = true;
    for (const QString& name : full_names)
    {
        // findItems without MatchRecursive looks only at top-level rows, so expanded bus members
        // cannot be selected this way.
        const QList<QTreeWidgetItem*> hits = m_results->findItems(name, Qt::MatchExactly, NAME_COLUMN);
        // Names that are found stay selected even when another name is missing. An empty list
        // selects nothing and returns true.
        all = all && !hits.isEmpty();
        for (QTreeWidgetItem* hit : hits)
            hit->setSelected(true);
    }
    return all;
}

AFCQ_INSTANCE_NAME_LIST UNBQ_DIALOG::selected_names() const
{
    AFCQ_INSTANCE_NAME_LIST list;
    // In the order the list shows them, not the order they were clicked.
    for (QTreeWidgetItemIterator it(m_results, QTreeWidgetItemIterator::Selected); *it; ++it)
        list.append(entry_in(*it));
    return list;
}

int UNBQ_DIALOG::listed_count() const
{
    // Counts top-level rows only, so the result is at most MAX_LISTED and ignores expanded
    // members.
    return m_results->topLevelItemCount();
}

QString UNBQ_DIALOG::status_text() const
{
    return m_status->text();
}

void UNBQ_DIALOG::on_insert()
{
    const AFCQ_INSTANCE_NAME_LIST list = selected_names();
    // Inserting with nothing selected emits nothing and leaves the dialog open.
    if (list.isEmpty())
        return;
    standin::record_call("unbq:on_selected_list(" + std::to_string(list.size()) + ")");
    emit on_selected_list(list);
    // Accepting makes exec() return Accepted, which the single-node finder relies on.
    if (m_mode == 0)
        accept();
}

bool unbq_dyn_node_finder_dialog_instance_name_widget(QWidget* frame, AFCQ_INSTANCE_NAME_LIST* out,
                                                      const char* filter)
{
    if (out == nullptr)
        return false;
    // The output is emptied before anything else, so every false return leaves it empty.
    out->clear();
    unbq_standin().filters.push_back(filter != nullptr ? filter : "");
    // A queued answer is used without showing a dialog. A queued empty list acts as a cancel and
    // returns false.
    if (!unbq_standin().single_results.empty())
    {
        *out = unbq_standin().single_results.front();
        unbq_standin().single_results.pop_front();
        return !out->isEmpty();
    }
    UNBQ_DIALOG dialog(frame, 0);
    dialog.set_filter(filter);
    if (dialog.exec() == QDialog::Accepted)
        *out = dialog.selected_names().mid(0, 1);
    return !out->isEmpty();
}

namespace standin::unbq
{
int created_count()
{
    return unbq_standin().created;
}

UNBQ_DIALOG* live_dialog()
{
    QList<QPointer<UNBQ_DIALOG>>& list = dialogs();
    // Destroyed dialogs are dropped here, so the newest live one is at the back.
    list.removeAll(nullptr);
    return list.isEmpty() ? nullptr : list.back().data();
}

bool select(const AFCQ_INSTANCE_NAME_LIST& list)
{
    UNBQ_DIALOG* dialog = live_dialog();
    if (dialog == nullptr)
        return false;
    // Emits the signal directly without touching the list or the Insert button, so a mode-0 dialog
    // is not accepted by this.
    emit dialog->on_selected_list(list);
    return true;
}

std::vector<std::string> filters()
{
    return unbq_standin().filters;
}

void push_single_result(const AFCQ_INSTANCE_NAME_LIST& list)
{
    unbq_standin().single_results.push_back(list);
}

int pending_single_results()
{
    return int(unbq_standin().single_results.size());
}

AFCQ_INSTANCE_NAME entry_for(int netlist, const std::string& name)
{
    // This entry, built from 3, the given name and zero flags, is returned when no netlist is lent
    // or the name is not found in it. Any netlist value other than PDB_POST_FIT means
    // pre-synthesis.
    AFCQ_INSTANCE_NAME entry(3, QString::fromStdString(name), 0);
    with_netlist(netlist == HDB_NAMESPACE::PDB_POST_FIT, [&](HDB_NAMESPACE* names) {
        if (HDB_INSTANCE_NAME* found = names->get_instance_name(name.c_str()))
            entry = entry_of(found);
    });
    return entry;
}
} // namespace standin::unbq
