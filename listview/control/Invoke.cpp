// The list view's dispatch table: one row per member of its interface, with the member's kinds,
// its arguments (type, default, by reference) and the code it runs.

#include "listview/control/ListView.h"

#include "platform/runtime/RunError.h"
#include "platform/runtime/VbText.h"

#include <functional>
#include <vector>

namespace lorvax {

namespace {

// These are the Visual Basic run-time error numbers for an unknown member and for a wrong argument
// count.
constexpr int errNoSuchMember = 438;
constexpr int errWrongArguments = 450;

// The target types of Convert. Object accepts only an ICustomDraw pointer and FontObject only a
// QFont.
enum ArgType : char { Long = 'L', Bool = 'B', Text = 'S', Variant = 'V', Object = 'O', FontObject = 'F' };

// The default is used as it stands, without conversion, so it must already have the parameter's
// type. It counts only when the parameter is optional.
struct Param {
    ArgType type;
    bool optional = false;
    QVariant def = {};
    bool byRef = false;
};

using Args = QVariantList;
using Getter = std::function<QVariant(ListView&, Args&)>;
using Setter = std::function<void(ListView&, Args&)>;   // the value is the last argument

// Prop and Method fill this structure by position, so the order of its fields must match theirs.
// An empty put makes a property read-only, and valueType is used only when a value is set.
struct Member {
    int dispid;
    std::vector<Param> params;   // index arguments of properties, arguments of methods
    Getter get;                  // property get, or the method
    Setter put;
    ArgType valueType = Variant; // type of a property's value
    bool method = false;
    bool putRef = false;         // an object property: set by reference
};

// Because this does not return, the cases in Convert may end with it without running into the next
// case.
[[noreturn]] void TypeMismatch() { platform::Raise(platform::errTypeMismatch); }

QVariant Convert(const QVariant& v, ArgType type)
{
    const int id = v.typeId();
    const bool number = id == QMetaType::Int || id == QMetaType::UInt || id == QMetaType::LongLong ||
                        id == QMetaType::ULongLong || id == QMetaType::Double || id == QMetaType::Float ||
                        id == QMetaType::Short || id == QMetaType::UShort || id == QMetaType::Char ||
                        id == QMetaType::UChar || id == QMetaType::SChar;
    switch (type) {
    case Long:
        if (!v.isValid())
            return 0;
        // True is -1 as a number in Visual Basic, so Bool is handled apart from the numeric types.
        if (id == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        if (number) {
            const double d = v.toDouble();
            if (id == QMetaType::UInt || id == QMetaType::ULongLong || id == QMetaType::LongLong) {
                // Colours arrive unsigned: keep their 32 bits.
                const qlonglong l = v.toLongLong();
                // 4294967295 becomes -1 and 0x80000005 becomes -2147483643, with the same bits.
                // Signed values down to INT_MIN keep their value; anything outside this range goes
                // on to CLng.
                if (l >= INT_MIN && l <= qlonglong(UINT_MAX))
                    return int(quint32(l));
            }
            return platform::CLng(d);
        }
        if (id == QMetaType::QString && platform::IsNumeric(v.toString()))
            return platform::CLng(v.toString());
        TypeMismatch();
    case Bool:
        if (!v.isValid())
            return false;
        if (id == QMetaType::Bool)
            return v.toBool();
        if (number)
            return v.toDouble() != 0;
        if (id == QMetaType::QString) {
            // Spaces around the text are ignored. The words are tried first, then a number:
            // "false" and "0" give False, "2" gives True.
            const QString s = v.toString().trimmed();
            if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
                return true;
            if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
                return false;
            if (platform::IsNumeric(s))
                return platform::CDbl(s) != 0;
        }
        TypeMismatch();
    case Text:
        if (!v.isValid())
            return QString();
        if (id == QMetaType::QString)
            return v;
        // These are the words that the Bool case reads back.
        if (id == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        if (number)
            return platform::ValueText(v.toDouble());
        TypeMismatch();
    case Object:
        // The null is given the pointer's type, so the DrawCallback row can extract it like any
        // other value and pass it on.
        if (!v.isValid() || (id == QMetaType::Nullptr))
            return QVariant::fromValue<ICustomDraw*>(nullptr);
        // The type must match exactly; other pointers are refused, even if Qt could convert them.
        if (v.canConvert<ICustomDraw*>() && id == qMetaTypeId<ICustomDraw*>())
            return v;
        TypeMismatch();
    case FontObject:
        if (id == QMetaType::QFont)
            return v;
        TypeMismatch();
    case Variant:
        return v;
    }
    TypeMismatch();
}

// Shorthands for the rows.
int L(const Args& a, int i) { return a[i].toInt(); }
bool B(const Args& a, int i) { return a[i].toBool(); }
QString S(const Args& a, int i) { return a[i].toString(); }
// Colours travel as signed Long values. The cast brings the unsigned bits back, so -1 becomes
// 0xFFFFFFFF.
quint32 U(const Args& a, int i) { return quint32(a[i].toInt()); }

// Leaving out the setter makes the property read-only, and leaving out the index list gives a
// property without index.
Member Prop(int id, ArgType t, Getter g, Setter s = {}, std::vector<Param> index = {})
{
    return Member{id, std::move(index), std::move(g), std::move(s), t, false, false};
}
// The code of a method sits in the get field, so Invoke runs methods and property reads in the
// same way.
Member Method(int id, std::vector<Param> params, Getter run)
{
    return Member{id, std::move(params), std::move(run), {}, Variant, true, false};
}

// Built once, on the first call, and constant afterwards, so Invoke can keep a pointer to a row. A
// new member needs only a new row here.
const std::vector<Member>& Table()
{
    static const std::vector<Member> table = [] {
        using C = ListView;
        const Param row{Long};
        // Columns stay Variant, so the list view itself receives the caller's value and decides
        // which column it means.
        const Param column{Variant};
        std::vector<Member> t;
        t.push_back(Prop(DISPID_PictureCount, Long, [](C& c, Args&) { return QVariant(c.PictureCount()); }));
        t.push_back(Method(DISPID_AddPictureFromRes, {{Variant}, {Variant}},
                           [](C& c, Args& a) { return QVariant(c.AddPictureFromRes(a[0], a[1])); }));
        t.push_back(Method(DISPID_AddPicture, {{Text}}, [](C& c, Args& a) { return QVariant(c.AddPicture(S(a, 0))); }));
        t.push_back(Prop(DISPID_SelectedItem, Long, [](C& c, Args&) { return QVariant(c.SelectedItem()); },
                         [](C& c, Args& a) { c.SetSelectedItem(L(a, 0)); }));
        t.push_back(Prop(DISPID_ItemCount, Long, [](C& c, Args&) { return QVariant(c.ItemCount()); }));
        // A setter gets the index arguments first and the new value last: here a[0] is the row and
        // a[1] the tag.
        t.push_back(Prop(DISPID_ItemTag, Long, [](C& c, Args& a) { return QVariant(c.ItemTag(L(a, 0))); },
                         [](C& c, Args& a) { c.SetItemTag(L(a, 0), L(a, 1)); }, {row}));
        t.push_back(Prop(DISPID_ItemSelected, Bool, [](C& c, Args& a) { return QVariant(c.ItemSelected(L(a, 0))); },
                         [](C& c, Args& a) { c.SetItemSelected(L(a, 0), B(a, 1)); }, {row}));
        // With two index arguments the value moves to a[2].
        t.push_back(Prop(DISPID_ItemText, Text, [](C& c, Args& a) { return QVariant(c.ItemText(L(a, 0), L(a, 1))); },
                         [](C& c, Args& a) { c.SetItemText(L(a, 0), L(a, 1), S(a, 2)); }, {row, {Long}}));
        t.push_back(Prop(DISPID_ItemChecked, Bool, [](C& c, Args& a) { return QVariant(c.ItemChecked(L(a, 0))); },
                         [](C& c, Args& a) { c.SetItemChecked(L(a, 0), B(a, 1)); }, {row}));
        t.push_back(Method(DISPID_AddItem, {{Long, true, -1, true}, {Text, true, QString()}, {Long, true, -1}},
                           [](C& c, Args& a) {
                               // The first argument is by reference. AddItem works on this local
                               // variable, and its final value goes into a[0], from which Invoke
                               // copies it back to the caller.
                               int at = L(a, 0);
                               const int r = c.AddItem(at, S(a, 1), L(a, 2));
                               a[0] = at;
                               return QVariant(r);
                           }));
        t.push_back(Method(DISPID_RemoveItem, {row}, [](C& c, Args& a) { c.RemoveItem(L(a, 0)); return QVariant(); }));
        t.push_back(Method(DISPID_MoveItem, {row, row},
                           [](C& c, Args& a) { c.MoveItem(L(a, 0), L(a, 1)); return QVariant(); }));
        t.push_back(Method(DISPID_Clear, {}, [](C& c, Args&) { c.Clear(); return QVariant(); }));
        t.push_back(Prop(DISPID_ColumnIndex, Long, [](C& c, Args& a) { return QVariant(c.ColumnIndex(a[0])); }, {},
                         {column}));
        t.push_back(Method(DISPID_RemoveColumn, {column}, [](C& c, Args& a) { c.RemoveColumn(a[0]); return QVariant(); }));
        // All six arguments may be left out: a call without any passes two empty texts, 0, 300,
        // True and True.
        t.push_back(Method(DISPID_AddColumn,
                           {{Text, true, QString()}, {Text, true, QString()}, {Long, true, 0}, {Long, true, 300},
                            {Bool, true, true}, {Bool, true, true}},
                           [](C& c, Args& a) {
                               c.AddColumn(S(a, 0), S(a, 1), L(a, 2), L(a, 3), B(a, 4), B(a, 5));
                               return QVariant();
                           }));
        t.push_back(Prop(DISPID_ColumnCount, Long, [](C& c, Args&) { return QVariant(c.ColumnCount()); }));
        t.push_back(Prop(DISPID_ColumnKey, Text, [](C& c, Args& a) { return QVariant(c.ColumnKey(a[0])); }, {}, {column}));
        t.push_back(Prop(DISPID_ColumnsVisible, Bool, [](C& c, Args&) { return QVariant(c.ColumnsVisible()); },
                         [](C& c, Args& a) { c.SetColumnsVisible(B(a, 0)); }));
        t.push_back(Prop(DISPID_ColumnVisible, Bool, [](C& c, Args& a) { return QVariant(c.ColumnVisible(a[0])); },
                         [](C& c, Args& a) { c.SetColumnVisible(a[0], B(a, 1)); }, {column}));
        t.push_back(Prop(DISPID_ColumnCaption, Text, [](C& c, Args& a) { return QVariant(c.ColumnCaption(a[0])); },
                         [](C& c, Args& a) { c.SetColumnCaption(a[0], S(a, 1)); }, {column}));
        t.push_back(Prop(DISPID_ColumnWidth, Long, [](C& c, Args& a) { return QVariant(c.ColumnWidth(a[0])); },
                         [](C& c, Args& a) { c.SetColumnWidth(a[0], L(a, 1)); }, {column}));
        t.push_back(Prop(DISPID_ColumnResizable, Bool, [](C& c, Args& a) { return QVariant(c.ColumnResizable(a[0])); },
                         [](C& c, Args& a) { c.SetColumnResizable(a[0], B(a, 1)); }, {column}));
        t.push_back(Prop(DISPID_ColumnTextAlign, Long, [](C& c, Args& a) { return QVariant(c.ColumnTextAlign(a[0])); },
                         [](C& c, Args& a) { c.SetColumnTextAlign(a[0], L(a, 1)); }, {column}));
        // Plain properties without index.
        auto flag = [&t](int id, bool (C::*get)() const, void (C::*set)(bool)) {
            // The member pointers are captured by value, because the stored functions outlive this
            // helper's parameters.
            t.push_back(Prop(id, Bool, [get](C& c, Args&) { return QVariant((c.*get)()); },
                             [set](C& c, Args& a) { (c.*set)(B(a, 0)); }));
        };
        auto number = [&t](int id, int (C::*get)() const, void (C::*set)(int)) {
            t.push_back(Prop(id, Long, [get](C& c, Args&) { return QVariant((c.*get)()); },
                             [set](C& c, Args& a) { (c.*set)(L(a, 0)); }));
        };
        auto colour = [&t](int id, quint32 (C::*get)() const, void (C::*set)(quint32)) {
            // The getter's unsigned colour becomes an int, the form in which the table hands out
            // Long values; U reverses this in the setter.
            t.push_back(Prop(id, Long, [get](C& c, Args&) { return QVariant(int((c.*get)())); },
                             [set](C& c, Args& a) { (c.*set)(U(a, 0)); }));
        };
        flag(DISPID_Sortable, &C::Sortable, &C::SetSortable);
        flag(DISPID_ItemsAutoSize, &C::ItemsAutoSize, &C::SetItemsAutoSize);
        number(DISPID_PictureHeight, &C::PictureHeight, &C::SetPictureHeight);
        number(DISPID_PictureWidth, &C::PictureWidth, &C::SetPictureWidth);
        flag(DISPID_PicturesVisible, &C::PicturesVisible, &C::SetPicturesVisible);
        number(DISPID_ItemPaddingTop, &C::ItemPaddingTop, &C::SetItemPaddingTop);
        number(DISPID_ItemPaddingBottom, &C::ItemPaddingBottom, &C::SetItemPaddingBottom);
        number(DISPID_ItemPaddingLeft, &C::ItemPaddingLeft, &C::SetItemPaddingLeft);
        number(DISPID_ItemPaddingRight, &C::ItemPaddingRight, &C::SetItemPaddingRight);
        flag(DISPID_Checkboxes, &C::Checkboxes, &C::SetCheckboxes);
        number(DISPID_OLEDropMode, &C::OLEDropMode, &C::SetOLEDropMode);
        flag(DISPID_SolidFocusRect, &C::SolidFocusRect, &C::SetSolidFocusRect);
        {
            Member m = Prop(DISPID_DrawCallback, Object,
                            [](C& c, Args&) { return QVariant::fromValue(c.DrawCallback()); },
                            [](C& c, Args& a) { c.SetDrawCallback(a[0].value<ICustomDraw*>()); });
            // With putRef set, only a set by reference is accepted; a plain property put raises
            // error 450. The font row below follows the same rule.
            m.putRef = true;
            t.push_back(m);
        }
        number(DISPID_BorderStyle, &C::BorderStyle, &C::SetBorderStyle);
        flag(DISPID_Enabled, &C::Enabled, &C::SetEnabled);
        flag(DISPID_ColumnsAutoSize, &C::ColumnsAutoSize, &C::SetColumnsAutoSize);
        flag(DISPID_Reorder, &C::Reorder, &C::SetReorder);
        flag(DISPID_MultiSelect, &C::MultiSelect, &C::SetMultiSelect);
        colour(DISPID_CheckboxColor, &C::CheckboxColor, &C::SetCheckboxColor);
        colour(DISPID_CheckboxSelectedColor, &C::CheckboxSelectedColor, &C::SetCheckboxSelectedColor);
        colour(DISPID_BackColor, &C::BackColor, &C::SetBackColor);
        colour(DISPID_ForeColor, &C::ForeColor, &C::SetForeColor);
        colour(DISPID_SelectedForeColor, &C::SelectedForeColor, &C::SetSelectedForeColor);
        colour(DISPID_SelectedBackColor, &C::SelectedBackColor, &C::SetSelectedBackColor);
        colour(DISPID_FocusRectColor, &C::FocusRectColor, &C::SetFocusRectColor);
        {
            Member m = Prop(DISPID_Font, FontObject, [](C& c, Args&) { return QVariant::fromValue(c.Font()); },
                            [](C& c, Args& a) { c.SetFont(a[0].value<QFont>()); });
            m.putRef = true;
            t.push_back(m);
        }
        flag(DISPID_Redraw, &C::Redraw, &C::SetRedraw);
        t.push_back(Prop(DISPID_ItemHeight, Long, [](C& c, Args&) { return QVariant(c.ItemHeight()); }));
        t.push_back(Method(DISPID_Sort, {column, {Long}}, [](C& c, Args& a) { c.Sort(a[0], L(a, 1)); return QVariant(); }));
        t.push_back(Method(DISPID_ColumnFromPoint, {{Long}, {Long}},
                           [](C& c, Args& a) { return QVariant(c.ColumnFromPoint(L(a, 0), L(a, 1))); }));
        t.push_back(Method(DISPID_RowFromPoint, {{Long}, {Long}, {Bool, true, false}},
                           [](C& c, Args& a) { return QVariant(c.RowFromPoint(L(a, 0), L(a, 1), B(a, 2))); }));
        t.push_back(Method(DISPID_Refresh, {}, [](C& c, Args&) { c.Refresh(); return QVariant(); }));
        t.push_back(Method(DISPID_MakeSureVisible, {{Long}, {Long, true, -1}},
                           [](C& c, Args& a) { c.MakeSureVisible(L(a, 0), L(a, 1)); return QVariant(); }));
        t.push_back(Method(DISPID_SelectAll, {}, [](C& c, Args&) { c.SelectAll(); return QVariant(); }));
        t.push_back(Method(DISPID_UnSelectAll, {}, [](C& c, Args&) { c.UnSelectAll(); return QVariant(); }));
        return t;
    }();
    return table;
}

// The arguments converted to the member's types, missing optional ones filled with defaults.
Args Prepare(const std::vector<Param>& params, const Args& given, int count)
{
    // Count tells how many of the given values belong to params. For a property put it leaves out
    // the value at the end, which Invoke converts by its own type.
    Args out;
    for (int i = 0; i < int(params.size()); ++i) {
        const Param& p = params[size_t(i)];
        // An empty value in the middle counts as left out: AddItem called with (empty, "x") gets
        // -1, "x", -1.
        if (i >= count || !given[i].isValid()) {
            // Only a required argument beyond the end of the list raises here. One that is present
            // but empty goes to Convert, which gives the type's empty value or raises.
            if (!p.optional && i >= count)
                platform::Raise(errWrongArguments, QStringLiteral("Wrong number of arguments or invalid property assignment"));
            out.append(p.optional ? p.def : Convert(given.value(i), p.type));
        } else {
            out.append(Convert(given[i], p.type));
        }
    }
    return out;
}

}  // namespace

int ListViewMemberCount() { return int(Table().size()); }

// Finds the member's row, decides from kind whether this is a call or a put, converts the
// arguments and runs the row's function. Conversion comes first, so an argument of the wrong type
// raises before the list view is touched.
QVariant ListView::Invoke(int dispid, int kind, QVariantList& args)
{
    const Member* m = nullptr;
    for (const Member& row : Table())
        if (row.dispid == dispid)
            m = &row;
    if (!m)
        platform::Raise(errNoSuchMember, QStringLiteral("Object doesn't support this property or method"));
    // Raising leaves Invoke, so the code after each test can rely on the condition having held.
    auto wrong = [] {
        platform::Raise(errWrongArguments, QStringLiteral("Wrong number of arguments or invalid property assignment"));
    };
    const int n = int(m->params.size());
    // Automation callers often ask for a method with the get flag, alone or combined, because a
    // call with a result looks like a property read. Properties answer only to the get flag.
    const bool call = m->method ? (kind & (platform::DISPATCH_METHOD | platform::DISPATCH_PROPERTYGET)) != 0
                                : (kind & platform::DISPATCH_PROPERTYGET) != 0;
    if (call) {
        // Too many arguments are refused here; too few are left to Prepare, which knows the
        // optional ones.
        if (args.size() > n)
            wrong();
        Args a = Prepare(m->params, args, int(args.size()));
        const QVariant result = m->get(*this, a);
        // Only arguments the caller really passed are written back. AddItem called without any has
        // no place for the row, so nothing is copied.
        for (int i = 0; i < int(args.size()); ++i)
            if (m->params[size_t(i)].byRef)
                args[i] = a[i];
        return result;
    }
    if (m->method)
        wrong();
    const bool putKind = m->putRef ? (kind & platform::DISPATCH_PROPERTYPUTREF) : (kind & platform::DISPATCH_PROPERTYPUT);
    // A put needs every index argument plus the value: ItemText takes exactly three, the row, the
    // column and the text. A read-only property fails here too, by its empty put.
    if (!m->put || !putKind || args.size() != n + 1)
        wrong();
    Args a = Prepare(m->params, args, n);
    // The value is appended after the index arguments, where the setters in the table look for it.
    a.append(Convert(args[n], m->valueType));
    m->put(*this, a);
    return {};
}

}  // namespace lorvax
