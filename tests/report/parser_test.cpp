// The fixture's report read by an HTML5 parser, and its hostile twin, whose case texts are markup:
// both give the same elements in the same order and the same parse errors, and every hostile
// text stands verbatim in a text node.
#include "ReportFixture.h"

#include <gumbo.h>
#include <gtest/gtest.h>

#include <set>

using namespace zeltan;
using namespace reporttest;

namespace {

// The library keeps its error record out of its public header; its first members are the
// error's kind and its position in the input.
struct ErrorHead {
    int type;
    GumboSourcePosition position;
};

struct Parsed {
    std::vector<std::string> elements;
    std::vector<QString> texts;
    std::vector<int> errorKinds;
    std::vector<int> errorLines;
};

void Walk(const GumboNode* node, Parsed& out)
{
    if (node->type == GUMBO_NODE_ELEMENT) {
        const GumboElement& e = node->v.element;
        out.elements.push_back(e.tag == GUMBO_TAG_UNKNOWN ? std::string("?") : gumbo_normalized_tagname(e.tag));
        for (unsigned i = 0; i < e.children.length; ++i)
            Walk(static_cast<const GumboNode*>(e.children.data[i]), out);
    } else if (node->type == GUMBO_NODE_DOCUMENT) {
        for (unsigned i = 0; i < node->v.document.children.length; ++i)
            Walk(static_cast<const GumboNode*>(node->v.document.children.data[i]), out);
    } else if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE) {
        out.texts.push_back(QString::fromUtf8(node->v.text.text));
    }
}

Parsed Parse(const QString& html)
{
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = -1;
    GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), std::size_t(utf8.size()));
    Parsed p;
    Walk(output->document, p);
    for (unsigned i = 0; i < output->errors.length; ++i) {
        const auto* e = static_cast<const ErrorHead*>(output->errors.data[i]);
        p.errorKinds.push_back(e->type);
        p.errorLines.push_back(int(e->position.line));
    }
    gumbo_destroy_output(&options, output);
    return p;
}

const QStringList kHostile = {"<script>alert(1)</script>", "</title>", "<b>", "&amp;", "\"'", "</td></tr></table>"};

}  // namespace

TEST(ReportParser, HostileCaseTextsStayTextAndLeaveTheTreeAsItWas)
{
    CaseModel m;
    AppState app;
    MakeFixture(m, app);
    ChooseAll(app, true);
    const QString plain = BuildReport(m, app, Sources(), nullptr);
    const Parsed a = Parse(plain);

    // Every kind of case text gets one of the hostile texts.
    int n = 0;
    auto next = [&n] { return kHostile[n++ % kHostile.size()]; };
    QStringList used;
    auto set = [&](QString& text) {
        text = next();
        used << text;
    };
    set(app.CasePath);
    set(m.CaseDescription);
    set(m.CaseComments);
    for (int i = 1; i <= m.SelectedTechnologyCount; ++i)
        set(m.SelectedTechnologyNames(i));
    for (int j = 1; j <= m.GamsTechnologyCount; ++j)
        set(m.ElementNames(j));
    for (int f = 1; f <= m.FuelCount; ++f)
        set(m.FuelNames(f));
    for (int s = 1; s <= MaxSectors; ++s)
        set(m.SectorNames(s));
    for (int k = 1; k <= m.SourceNames.UBound(); ++k)
        set(m.SourceNames(k));
    for (int c = 1; c <= 3; ++c)
        set(m.ContaminantName(c));
    for (int p = 1; p <= MaxPollutants; ++p)
        set(m.PollutantNames(p));
    const QString hostile = BuildReport(m, app, Sources(), nullptr);
    const Parsed b = Parse(hostile);

    EXPECT_EQ(a.elements, b.elements);
    EXPECT_EQ(a.errorKinds, b.errorKinds);
    EXPECT_EQ(a.errorLines, b.errorLines);
    for (const QString& text : used) {
        const bool found = std::any_of(b.texts.begin(), b.texts.end(), [&](const QString& t) { return t.contains(text); });
        EXPECT_TRUE(found) << text.toStdString();
    }
    // The region text too (the region names are the program's own).
    EXPECT_TRUE(std::any_of(a.texts.begin(), a.texts.end(), [](const QString& t) { return t.contains("Greece"); }));
}

TEST(ReportParser, TheReportsOwnMarkupErrorsAreKnown)
{
    CaseModel m;
    AppState app;
    MakeFixture(m, app);
    ChooseAll(app, true);
    const QString html = BuildReport(m, app, Sources(), nullptr);
    const QStringList lines = html.split(QStringLiteral("\r\n"));
    const Parsed p = Parse(html);
    // The lines of the document where the parser reports errors, and why each is there.
    std::set<QString> where;
    for (int line : p.errorLines)
        where.insert(lines.value(line - 1));
    const std::set<QString> expected = {
        "   <td bgcolor='#ffcc99'>Mechanical <> Electric</td>",  // "<>" in section 60's captions
        "   <td bgcolor='#ffcc99'>Mechanical <> Thermal</td>",
        "   <td bgcolor='#ffcc99'>Thermal <> Thermal</td>",
    };
    std::vector<QString> unexpected;
    for (const QString& line : where)
        if (!expected.count(line))
            unexpected.push_back(line);
    EXPECT_TRUE(unexpected.empty()) << (unexpected.empty() ? "" : unexpected.front().toStdString());
    for (const QString& line : expected)
        EXPECT_TRUE(where.count(line)) << line.toStdString();
}

namespace {

// What a parser finds of the document's frame: the doctype, the content of the meta elements
// of the head, and the text of every pre element of the body.
struct Frame {
    bool doctype = false;
    QStringList headMeta;
    QStringList pres;
};

QString NodeText(const GumboNode* node)
{
    if (node->type == GUMBO_NODE_TEXT || node->type == GUMBO_NODE_WHITESPACE)
        return QString::fromUtf8(node->v.text.text);
    QString text;
    if (node->type == GUMBO_NODE_ELEMENT)
        for (unsigned i = 0; i < node->v.element.children.length; ++i)
            text += NodeText(static_cast<const GumboNode*>(node->v.element.children.data[i]));
    return text;
}

void FrameOf(const GumboNode* node, bool inHead, Frame& out)
{
    if (node->type != GUMBO_NODE_ELEMENT)
        return;
    const GumboElement& e = node->v.element;
    if (e.tag == GUMBO_TAG_META && inHead) {
        const GumboAttribute* content = gumbo_get_attribute(&e.attributes, "content");
        out.headMeta << (content ? QString::fromUtf8(content->value) : QString());
    }
    if (e.tag == GUMBO_TAG_PRE)
        out.pres << NodeText(node);
    for (unsigned i = 0; i < e.children.length; ++i)
        FrameOf(static_cast<const GumboNode*>(e.children.data[i]), inHead || e.tag == GUMBO_TAG_HEAD, out);
}

}  // namespace

// The document says which code page its bytes are in, has a doctype, and each piece of the case
// header is a block of its own: a comment of two lines stays whole in its block.
TEST(ReportParser, FrameDeclaresItsCodePageAndTheHeaderNestsSoundly)
{
    CaseModel m;
    AppState app;
    MakeFixture(m, app);
    ChooseAll(app, false);
    m.CaseComments = QStringLiteral("Steam and wind\r\nsecond line of the comment");
    const QString html = BuildReport(m, app, Sources(), nullptr);
    const QByteArray utf8 = html.toUtf8();
    GumboOptions options = kGumboDefaultOptions;
    options.max_errors = -1;
    GumboOutput* output = gumbo_parse_with_options(&options, utf8.constData(), std::size_t(utf8.size()));
    Frame frame;
    frame.doctype = output->document->v.document.has_doctype;
    FrameOf(output->root, false, frame);
    const unsigned errors = output->errors.length;
    gumbo_destroy_output(&options, output);

    EXPECT_TRUE(frame.doctype);
    EXPECT_EQ(frame.headMeta, QStringList({"text/html; charset=windows-1252"}));
    EXPECT_EQ(errors, 0u) << "the report without sections has no markup errors";
    const char* labels[] = {"Case File:", "Region:", "Case Description:", "Case Comment:"};
    for (const char* label : labels) {
        const auto holding = std::count_if(frame.pres.begin(), frame.pres.end(),
                                           [&](const QString& t) { return t.contains(QLatin1String(label)); });
        EXPECT_EQ(holding, 1) << label;
    }
    const auto comment = std::find_if(frame.pres.begin(), frame.pres.end(),
                                      [](const QString& t) { return t.contains("Case Comment:"); });
    ASSERT_NE(comment, frame.pres.end());
    // (The parser reads a line break as a line feed.)
    EXPECT_TRUE(comment->contains("Steam and wind\nsecond line of the comment")) << comment->toStdString();
    EXPECT_FALSE(comment->contains("Case Description:"));
}
