/*
 * Checks the Mermaid reader and the import that draws its result on a label. Parser tests feed
 * one-line cases from tables after a header, then compare the nodes, connections, participants or
 * events found, and the full error messages for bad lines. Label tests call
 * TZORFactory::LoadMermaid and check each element's kind, order and corner points in micrometres,
 * the paper size, the undo history and what survives saving to both file forms. Each import
 * replaces what the label held, so one fixture label can be loaded again and again inside a loop.
 */
#include "elements/composite/Zor.Vcl.Composite.h"
#include "elements/lines/Zor.Vcl.Lines.h"
#include "elements/text/Zor.Vcl.Text.h"
#include "kit/Printed.h"
#include "kit/TempDir.h"
#include "label/Zor.Vcl.Shared.Factory.h"
#include "label/Zor.Vcl.h"
#include "rtl/ErrorOf.h"
#include "rtl/Zor.Layer.h"
#include "rtl/Zor.Mermaid.h"
#include "rtl/Zor.Msg.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <initializer_list>
#include <ostream>
#include <vector>

using zor::claBlack;
using zor::claGray;
using zor::TAlphaColor;
using zor::TConnection;
using zor::TDiagramType;
using zor::TMermaidParser;
using zor::TNode;
using zor::TNodeType;
using zor::TSeqArrowHead;
using zor::TSeqEvent;
using zor::TSeqEventType;
using zor::TSeqLineStyle;

namespace {

using NT = TNodeType;

// Builds a fresh parser and runs it over the whole text; an EZORError thrown by ParseMermaidCode
// reaches the caller unchanged.
TMermaidParser Parsed(const QString& text)
{
    TMermaidParser p;
    p.ParseMermaidCode(text);
    return p;
}

// Gives the message of the EZORError that parsing throws, or a default QString when the text
// parses, so a comparison with an expected message fails for a text that was accepted.
QString ErrorOf(const QString& text)
{
    try {
        // The parser that comes back is dropped: only whether the call throws matters here.
        Parsed(text);
    } catch (const EZORError& e) {
        return e.Message();
    }
    return {};
}

using zor::test::ErrorText;

// --- Flowchart grammar ---

struct TNodeCase {
    // The node definition, parsed on the second line after a "flowchart TD" header.
    const char* Line;
    // The text the node must carry once its brackets and any quotes or class suffix are removed.
    const char* Text;
    // The kind the shape must give; the table shows that the words in the text can also choose it,
    // as with "Document …" or "Link …".
    TNodeType Type;
};

// One node definition per line: what text and kind each shape gives.
const TNodeCase NodeCases[] = {
    { "A[plain box]", "plain box", NT::ntProcess },
    { "A[Document of record]", "Document of record", NT::ntDocument },
    { "A(rounded)", "rounded", NT::ntTerminal },
    { "A(Link to page 2)", "Link to page 2", NT::ntLink },
    { "A((circle))", "circle", NT::ntStartEnd },
    { "A{choice?}", "choice?", NT::ntDecision },
    { "A{{hexagon}}", "hexagon", NT::ntDecision },
    { "A[[sub]]", "sub", NT::ntSubroutine },
    { "A[(store)]", "store", NT::ntDatabase },
    { "A[((store))]", "store", NT::ntDatabase },
    { "A(((stop)))", "stop", NT::ntLoopStop },
    { "A([stadium])", "stadium", NT::ntTerminal },
    { "A[/in out/]", "in out", NT::ntProcess },
    { "A[\\back\\]", "back", NT::ntProcess },
    { "A[/trap\\]", "trap", NT::ntProcess },
    { "A>flag]", "flag", NT::ntUnknown },
    { "A[\"quoted (with) [brackets]\"]", "quoted (with) [brackets]", NT::ntProcess },
    { "A  [ spaced ]", "spaced", NT::ntProcess },
    { "A[x]:::warning", "x", NT::ntProcess },
    // Closers beginning with "]", as the older form wrote them.
    { "A(half]", "half", NT::ntUnknown },
    { "A{half]", "half", NT::ntUnknown },
    { "A[[both]]", "both", NT::ntSubroutine },
};

// Each case stands alone, so a node's ID, text and kind come only from its own line, and a lone
// definition must yield no connection.
TEST(MermaidFlowGrammar, EachShapeGivesItsTextAndKind)
{
    for (const TNodeCase& c : NodeCases) {
        const TMermaidParser p = Parsed(QStringLiteral("flowchart TD\n") + QString::fromUtf8(c.Line));
        // An ASSERT inside the loop ends the whole test at the first case that fails, so the cases
        // after it are not run.
        ASSERT_EQ(p.GetNodes().size(), 1u) << c.Line;
        EXPECT_EQ(p.GetNodes()[0].ID, "A") << c.Line;
        EXPECT_EQ(p.GetNodes()[0].Text, QString::fromUtf8(c.Text)) << c.Line;
        EXPECT_EQ(p.GetNodes()[0].NodeType, c.Type) << c.Line;
        EXPECT_EQ(p.GetNodes()[0].InId, 0) << c.Line;
        EXPECT_TRUE(p.GetConnections().empty()) << c.Line;
    }
}

// One line of arrows and the connections it must yield, in the parser's order.
struct TEdgeCase {
    const char* Line;
    // Each inner list holds three strings: source ID, target ID and link text, which is empty when
    // the arrow has none; an empty outer list means the line joins nothing.
    std::vector<std::vector<const char*>> Edges; // from, to, text
};

// Arrow forms: which connections each line gives.
const TEdgeCase EdgeCases[] = {
    { "A --> B", { { "A", "B", "" } } },
    { "A-->B", { { "A", "B", "" } } },
    { "A --- B", { { "A", "B", "" } } },
    { "A -.-> B", { { "A", "B", "" } } },
    { "A -.- B", { { "A", "B", "" } } },
    { "A ==> B", { { "A", "B", "" } } },
    { "A --x B", { { "A", "B", "" } } },
    { "A --o B", { { "A", "B", "" } } },
    { "A <--> B", { { "A", "B", "" } } },
    { "A ------> B", { { "A", "B", "" } } },
    // An invisible link joins nothing.
    { "A ~~~ B", {} },
    { "A -->|yes| B", { { "A", "B", "yes" } } },
    { "A --> | two words | B", { { "A", "B", "two words" } } },
    { "A -- yes --> B", { { "A", "B", "yes" } } },
    { "A--no-->B", { { "A", "B", "no" } } },
    { "A -. maybe .-> B", { { "A", "B", "maybe" } } },
    { "A == sure ==> B", { { "A", "B", "sure" } } },
    { "A --> B --> C", { { "A", "B", "" }, { "B", "C", "" } } },
    { "A -->|1| B -.->|2| C", { { "A", "B", "1" }, { "B", "C", "2" } } },
    { "A & B --> C", { { "A", "C", "" }, { "B", "C", "" } } },
    { "A --> B & C", { { "A", "B", "" }, { "A", "C", "" } } },
    // The older form: text after "||" for the last arrow.
    { "A ----> B || yes", { { "A", "B", "yes" } } },
    { "A --x--> B || no way", { { "A", "B", "no way" } } },
    { "A --o--> B ||", { { "A", "B", "" } } },
    { "A -----> B || t", { { "A", "B", "t" } } },
};

// Every case is parsed on its own after "graph LR", and its connections are compared position by
// position.
TEST(MermaidFlowGrammar, EachArrowFormGivesItsConnections)
{
    for (const TEdgeCase& c : EdgeCases) {
        const TMermaidParser p = Parsed(QStringLiteral("graph LR\n") + QString::fromUtf8(c.Line));
        // The count must match before the loop below indexes both lists with the same i.
        ASSERT_EQ(p.GetConnections().size(), c.Edges.size()) << c.Line;
        for (size_t i = 0; i < c.Edges.size(); ++i) {
            EXPECT_EQ(p.GetConnections()[i].FromNode, c.Edges[i][0]) << c.Line;
            EXPECT_EQ(p.GetConnections()[i].ToNode, c.Edges[i][1]) << c.Line;
            EXPECT_EQ(p.GetConnections()[i].Text, c.Edges[i][2]) << c.Line;
        }
    }
}

// B is first mentioned bare in "A --> B", takes its shape from "B{Is it?}" and keeps it when
// "B[Other text]" comes later; A waits, bare, until "A[Start]" on the last line.
TEST(MermaidFlowGrammar, NodesOnEdgeLinesAreDefinedAndTheFirstShapeWins)
{
    const TMermaidParser p = Parsed(QStringLiteral("flowchart TD\n"
                                                   "A --> B\n"
                                                   "B{Is it?} -->|Yes| C[OK]\n"
                                                   "C --> D((End))\n"
                                                   "B[Other text] --> A\n"
                                                   "A[Start]\n"));
    // Four nodes, A, B, C and D, listed in the order their IDs first appear, whatever line later
    // gives them a shape.
    ASSERT_EQ(p.GetNodes().size(), 4u);
    // Text order of first mention; a bare mention waits for a shape, a second shape is ignored.
    const std::vector<std::vector<QString>> expect
        = { { "A", "Start" }, { "B", "Is it?" }, { "C", "OK" }, { "D", "End" } };
    for (size_t i = 0; i < expect.size(); ++i) {
        EXPECT_EQ(p.GetNodes()[i].ID, expect[i][0]);
        EXPECT_EQ(p.GetNodes()[i].Text, expect[i][1]);
    }
    // "{…}" makes B a decision; "((…))" makes D a start or end node.
    EXPECT_EQ(p.FindNode("B")->NodeType, NT::ntDecision);
    EXPECT_EQ(p.FindNode("D")->NodeType, NT::ntStartEnd);
    // Each of the four edge lines adds one connection, including "B[Other text] --> A", whose
    // shape is dropped.
    EXPECT_EQ(p.GetConnections().size(), 4u);
    // An ID that never appears finds no node.
    EXPECT_EQ(p.FindNode("Z"), nullptr);
}

// Header words are recognised only when they stand alone, as the first line of the diagram.
TEST(MermaidFlowGrammar, HeadersAndSkippedStatements)
{
    // An identifier that begins like a header is a node; so is one named like another diagram.
    EXPECT_EQ(Parsed(QStringLiteral("graph TD\npie --> gantt\nblock-->B")).GetNodes().size(), 4u);
    // With no header line, "graph1[x]" is still read as a flowchart and becomes a node, since
    // "graph" joined to more characters is an ID.
    TMermaidParser p = Parsed(QStringLiteral("graph1[x] --> flowchartB"));
    EXPECT_EQ(p.GetDiagramType(), TDiagramType::dtFlowChart);
    ASSERT_EQ(p.GetNodes().size(), 2u);
    EXPECT_EQ(p.GetNodes()[0].ID, "graph1");
    EXPECT_EQ(p.GetNodes()[1].ID, "flowchartB");

    // Statements after the header and between ";"; styling and grouping are skipped.
    p = Parsed(QStringLiteral("---\ntitle: Demo\n---\n"
                              "%%{init: {'theme': 'dark'}}%%\n"
                              "graph TD; A-->B; B-->C;\n"
                              "  subgraph one [Group]\n"
                              "    C --> D\n"
                              "  end\n"
                              "classDef hot fill:#f96,stroke:#333\n"
                              "class A hot\n"
                              "style B fill:#bbf\n"
                              "linkStyle 0 stroke:#ff3\n"
                              "click A callback \"Tooltip\"\n"
                              "%% a comment --> here\n"));
    // Front matter, the init directive, subgraph and end, classDef, class, style, linkStyle, click
    // and "%%" comments add nothing; only A to D and the links A>B, B>C and C>D remain.
    EXPECT_EQ(p.GetNodes().size(), 4u);
    EXPECT_EQ(p.GetConnections().size(), 3u);

    // A header with or without a direction, on a line of its own, parses without an error.
    for (const char* header : { "graph", "flowchart TB", "flowchart BT", "graph RL", "flowchart LR" })
        EXPECT_NO_THROW(Parsed(QString::fromLatin1(header))) << header;
}

// --- Sequence grammar ---

struct TMessageCase {
    // The message line, parsed after a "sequenceDiagram" header.
    const char* Line;
    const char* From;
    const char* To;
    const char* Text;
    // Dashes decide the line style: one gives solid, two or more give dotted, as the "--->" case
    // shows.
    TSeqLineStyle Style;
    // ">" or ">>" give a solid head, "x" a cross and ")" an open head.
    TSeqArrowHead Head;
};

// The "+" and "-" activation marks before the receiver are not part of its name.
const TMessageCase MessageCases[] = {
    { "Alice->Bob: plain", "Alice", "Bob", "plain", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "Alice-->Bob: dotted", "Alice", "Bob", "dotted", TSeqLineStyle::slDotted, TSeqArrowHead::shSolid },
    { "Alice->>Bob: Hello Bob, how are you?", "Alice", "Bob", "Hello Bob, how are you?",
        TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "Bob-->>Alice: Great!", "Bob", "Alice", "Great!", TSeqLineStyle::slDotted, TSeqArrowHead::shSolid },
    { "Alice-xBob: lost", "Alice", "Bob", "lost", TSeqLineStyle::slSolid, TSeqArrowHead::shCross },
    { "Alice--xBob: lost", "Alice", "Bob", "lost", TSeqLineStyle::slDotted, TSeqArrowHead::shCross },
    { "Alice-)Bob: later", "Alice", "Bob", "later", TSeqLineStyle::slSolid, TSeqArrowHead::shOpen },
    { "Alice--)Bob: later", "Alice", "Bob", "later", TSeqLineStyle::slDotted, TSeqArrowHead::shOpen },
    { "Alice ->> Bob : spaced ", "Alice", "Bob", "spaced", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "Alice->>+Bob: activate", "Alice", "Bob", "activate", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "Bob-->>-Alice: done", "Bob", "Alice", "done", TSeqLineStyle::slDotted, TSeqArrowHead::shSolid },
    // The receiver keeps its first letter; an "x" after ">" crosses only when a space follows.
    { "A->>xavier: hi", "A", "xavier", "hi", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "A->x B: gone", "A", "B", "gone", TSeqLineStyle::slSolid, TSeqArrowHead::shCross },
    { "A-->>x B: gone", "A", "B", "gone", TSeqLineStyle::slDotted, TSeqArrowHead::shCross },
    { "A--->B: long", "A", "B", "long", TSeqLineStyle::slDotted, TSeqArrowHead::shSolid },
    { "A->>B:", "A", "B", "", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
    { "A->>B: a: b -> c", "A", "B", "a: b -> c", TSeqLineStyle::slSolid, TSeqArrowHead::shSolid },
};

// Each message must give exactly one event, of the message type, with both ends, the trimmed text,
// the style and the head.
TEST(MermaidSequenceGrammar, EachArrowGivesItsMessage)
{
    for (const TMessageCase& c : MessageCases) {
        const TMermaidParser p = Parsed(QStringLiteral("sequenceDiagram\n") + QString::fromUtf8(c.Line));
        ASSERT_EQ(p.GetSeqEvents().size(), 1u) << c.Line;
        const TSeqEvent& e = p.GetSeqEvents()[0];
        EXPECT_EQ(e.EventType, TSeqEventType::sqMessage) << c.Line;
        EXPECT_EQ(e.FromActor, c.From) << c.Line;
        EXPECT_EQ(e.ToActor, c.To) << c.Line;
        EXPECT_EQ(e.Text, c.Text) << c.Line;
        EXPECT_EQ(e.LineStyle, c.Style) << c.Line;
        EXPECT_EQ(e.ArrowHead, c.Head) << c.Line;
        // Only notes carry a position, so every message leaves it empty.
        EXPECT_TRUE(e.NotePosition.isEmpty()) << c.Line;
        // The participants come from the message in the order they are mentioned; mid keeps one
        // name when sender and receiver are the same, and two otherwise.
        EXPECT_EQ(p.GetParticipants(), QStringList({ c.From, c.To }).mid(0, QString(c.From) == c.To ? 1 : 2));
    }
}

// One note line and the event it must yield.
struct TNoteCase {
    const char* Line;
    // The position in lower case, as the "LEFT OF" case shows.
    const char* Position;
    const char* From;
    // Empty unless the note is "over" two participants.
    const char* To;
    const char* Text;
};

// Each note is parsed alone after "sequenceDiagram", so the note is the only event.
const TNoteCase NoteCases[] = {
    { "Note right of John: Text in note", "right of", "John", "", "Text in note" },
    { "note LEFT OF John : left", "left of", "John", "", "left" },
    { "Note over John: over one", "over", "John", "", "over one" },
    { "Note over Alice,John: A typical interaction", "over", "Alice", "John", "A typical interaction" },
    { "Note over Alice , John: spaced", "over", "Alice", "John", "spaced" },
    // A note whose text holds an arrow is still a note.
    { "Note right of A: a->b: c", "right of", "A", "", "a->b: c" },
    { "Note right of A: one<br/>two", "right of", "A", "", "one<br/>two" },
};

// Notes are checked field by field in the same way as messages, with NotePosition set.
TEST(MermaidSequenceGrammar, NotesOverOneOrTwoParticipants)
{
    for (const TNoteCase& c : NoteCases) {
        const TMermaidParser p = Parsed(QStringLiteral("sequenceDiagram\n") + QString::fromUtf8(c.Line));
        ASSERT_EQ(p.GetSeqEvents().size(), 1u) << c.Line;
        const TSeqEvent& e = p.GetSeqEvents()[0];
        EXPECT_EQ(e.EventType, TSeqEventType::sqNote) << c.Line;
        EXPECT_EQ(e.NotePosition, c.Position) << c.Line;
        EXPECT_EQ(e.FromActor, c.From) << c.Line;
        EXPECT_EQ(e.ToActor, c.To) << c.Line;
        EXPECT_EQ(e.Text, c.Text) << c.Line;
    }
}

// Keywords are matched without regard to case; "participant A" given a second time adds nothing
// new, and E is added by its message inside the loop block.
TEST(MermaidSequenceGrammar, ParticipantsActorsAndAliases)
{
    const TMermaidParser p = Parsed(QStringLiteral("sequenceDiagram\n"
                                                   "participant A as Alice Smith\n"
                                                   "actor B\n"
                                                   "PARTICIPANT C\n"
                                                   "Actor D as Dave\n"
                                                   "participant A\n"
                                                   "autonumber\n"
                                                   "loop Every minute\n"
                                                   "  E->>A: ping\n"
                                                   "end\n"
                                                   "activate A\n"
                                                   "alt is ok\n"
                                                   "else not ok\n"
                                                   "end\n"
                                                   "rect rgb(191, 223, 255)\n"
                                                   "end\n"));
    // The order is that of first mention: declarations A to D come before E, which appears only in
    // the message.
    EXPECT_EQ(p.GetParticipants(), QStringList({ "A", "B", "C", "D", "E" }));
    // An alias given with "as" becomes the shown text; a participant without one shows its ID, as
    // B does.
    EXPECT_EQ(p.ParticipantText("A"), "Alice Smith");
    EXPECT_EQ(p.ParticipantText("B"), "B");
    EXPECT_EQ(p.ParticipantText("D"), "Dave");
    // The block words (loop, alt, else, end, rect), activate and autonumber yield no events: only
    // "E->>A: ping" is counted.
    EXPECT_EQ(p.GetSeqEvents().size(), 1u);
}

// A header part way through switches the type for what follows, while the flowchart nodes read
// before it are kept.
TEST(MermaidSequenceGrammar, AHeaderSwitchesTheRestOfTheText)
{
    const TMermaidParser p = Parsed(QStringLiteral("flowchart LR\nA[x] --> B\nsequenceDiagram\nA->>B: hi\n"));
    EXPECT_EQ(p.GetDiagramType(), TDiagramType::dtSequence);
    EXPECT_EQ(p.GetNodes().size(), 2u);
    EXPECT_EQ(p.GetSeqEvents().size(), 1u);
}

// --- Errors ---

struct TBadCase {
    // The whole malformed text.
    const char* Text;
    // The line the error must name, counted from 1, with blank and comment lines included.
    int Line;
    // The fault text that the "DiagramLine" message wraps.
    QString Detail;
};

// Every malformed text must be refused with a message that names both the line and the fault.
TEST(MermaidErrors, MalformedLinesNameTheLineAndTheFault)
{
    // With no argument the fault text is used as it stands; otherwise its placeholder takes the
    // argument, such as the rest of the line that could not be read.
    const auto detail = [](const char* key, const QString& arg = {}) {
        return arg.isNull() ? ErrorText(key) : ErrorText(key).arg(arg);
    };
    const TBadCase cases[] = {
        { "flowchart TD\nA[open", 2, detail("MermaidShape", "A") },
        { "flowchart TD\nA(open]x)", 2, detail("MermaidArrow", "x)") },
        { "flowchart TD\n\nA -->", 3, detail("MermaidLineEnd") },
        { "flowchart TD\nA B", 2, detail("MermaidArrow", "B") },
        { "flowchart TD\nA --> [x]", 2, detail("MermaidNode", "[x]") },
        { "flowchart TD\nA -- text", 2, detail("MermaidEdgeText") },
        { "flowchart TD\nA -->|text B", 2, detail("MermaidEdgeText") },
        { "flowchart TD\nA:::", 2, detail("MermaidLineEnd") },
        { "flowchart TD\n---", 2, detail("MermaidNode", "---") },
        { "graph XY\nA-->B", 1, detail("MermaidDirection", "XY") },
        { "classDiagram\nclass A", 1, detail("MermaidDiagram", "classDiagram") },
        { "%% c\nstateDiagram-v2\n[*] --> S", 2, detail("MermaidDiagram", "stateDiagram-v2") },
        { "sequenceDiagram\nAlice Bob", 2, detail("MermaidSequence", "Alice Bob") },
        { "sequenceDiagram\nA->>B hi", 2, detail("MermaidMessage") },
        { "sequenceDiagram\nA=>B: hi", 2, detail("MermaidSequence", "A=>B: hi") },
        { "sequenceDiagram\nA->>: hi", 2, detail("MermaidMessage") },
        { "sequenceDiagram\nNote left A: x", 2, detail("MermaidNote") },
        { "sequenceDiagram\nNote right of A,B: x", 2, detail("MermaidNote") },
        { "sequenceDiagram\nNote over A x", 2, detail("MermaidNote") },
        { "sequenceDiagram\nparticipant", 2, detail("MermaidLineEnd") },
        { "sequenceDiagram\nparticipant A is B", 2, detail("MermaidParticipant", "A is B") },
        { "sequenceDiagram\nparticipant A as", 2, detail("MermaidParticipant", "A as") },
    };
    for (const TBadCase& c : cases) {
        // The expected message puts the line number in the first placeholder of "DiagramLine" and
        // the fault text in the second.
        const QString expect = ErrorText("DiagramLine").arg(QString::number(c.Line), c.Detail);
        EXPECT_EQ(ErrorOf(QString::fromUtf8(c.Text)), expect) << c.Text;
    }
}

// "&" joins every node of one end with every node of the other: a text of 22 kB asked for four
// million links. The connections stop at the reader's bound, naming the line that passes it; a
// label the text was imported into stays as it was.
TEST(MermaidErrors, JoinedGroupsStopAtTheBoundOfConnections)
{
    // Joins n IDs with "&", such as "a0&a1&a2" for name "a" and n = 3, so that one arrow between
    // two groups asks for every pair.
    const auto group = [](const char* name, int n) {
        QStringList nodes;
        for (int i = 0; i < n; ++i)
            nodes << QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i);
        return nodes.join(QLatin1Char('&'));
    };
    const QString bound
        = ErrorText("DiagramLine")
              .arg(QStringLiteral("3"), ErrorText("MermaidLinks").arg(TMermaidParser::MaxConnections));
    // 250 by 400 fill the bound; one more link passes it.
    const QString full = QStringLiteral("graph LR\n%1 --> %2\n").arg(group("a", 250), group("b", 400));
    EXPECT_EQ(Parsed(full).GetConnections().size(), TMermaidParser::MaxConnections);
    EXPECT_EQ(ErrorOf(full + QStringLiteral("x --> y")), bound);

    const QString huge
        = QStringLiteral("graph LR\nkeep --> it\n%1 --> %2").arg(group("a", 2001), group("b", 2001));
    EXPECT_EQ(ErrorOf(huge), bound);
    // A label holding an earlier import, to show that a refused text leaves it untouched.
    TZORLabelVCL label;
    TZORFactory::LoadMermaid(label, QStringLiteral("graph LR\nA --> B"));
    const int32_t before = label.GetItemsCount();
    EXPECT_THROW(TZORFactory::LoadMermaid(label, huge), EZORError);
    // The element count must be the same as before the refused import: nothing is half drawn.
    EXPECT_EQ(label.GetItemsCount(), before);
}

// --- Layout ---

class MermaidLabel : public ::testing::Test {
protected:
    // Casts the 1-based item i; on a mismatch it records a failure and still returns null, so
    // callers that need the item ASSERT on the result.
    template <class T> T* Item(int32_t i) const
    {
        auto* item = dynamic_cast<T*>(label.GetItem(i));
        EXPECT_NE(item, nullptr) << "item " << i;
        return item;
    }
    // Counts the items whose TypeCode matches, adding each comparison as 0 or 1.
    int Count(TZORItemType type) const
    {
        int n = 0;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
            n += label.GetItem(i)->TypeCode() == type;
        return n;
    }

    TZORLabelVCL label;
};

// N0, N1 and N2 come from edge lines and N3 to N9 from bare definitions, so ten nodes and three
// links are drawn in one left-to-right row.
TEST_F(MermaidLabel, FlowchartNodesStandInOneRowJoinedByLinks)
{
    TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    QString text = QStringLiteral("flowchart LR\nN0[zero] --> N1{one}\nN1 -->|yes| N2((two))\nN2 --- N0\n");
    for (int i = 3; i < 10; ++i)
        text += QStringLiteral("N%1[n%1]\n").arg(i);
    ASSERT_TRUE(TZORFactory::LoadMermaid(label, text));

    // 13 = ten flows plus three links; the rectangle added first does not survive the import.
    ASSERT_EQ(label.GetItemsCount(), 13); // the rectangle is gone: ten nodes, three links
    for (int32_t i = 0; i < 10; ++i) {
        const TZORFlow* flow = Item<TZORFlow>(i + 1);
        ASSERT_NE(flow, nullptr);
        // Each node starts 60 mm after the one before it: a 1 mm margin, then 40 mm of width and
        // 20 mm of gap per node.
        EXPECT_EQ(flow->GetPoint(1).X, 1000 + 60000 * i);
        EXPECT_EQ(flow->GetPoint(1).Y, 1000);
        EXPECT_EQ(flow->GetPoint(2).X - flow->GetPoint(1).X, 40000);
        EXPECT_EQ(flow->GetPoint(2).Y - flow->GetPoint(1).Y, 20000);
        const QStringList named = { "zero", "one", "two" };
        EXPECT_EQ(flow->GetText(), i < 3 ? named[i] : QStringLiteral("n%1").arg(i));
    }
    // The tenth node, i = 9, lies at 1000 + 9 × 60000 = 541000.
    EXPECT_EQ(Item<TZORFlow>(10)->GetPoint(1).X, 541000);
    EXPECT_EQ(Item<TZORFlow>(1)->GetFlowType(), TZORFlowType::Process);
    EXPECT_EQ(Item<TZORFlow>(2)->GetFlowType(), TZORFlowType::Decision);
    EXPECT_EQ(Item<TZORFlow>(3)->GetFlowType(), TZORFlowType::StartEnd);

    // The links refer to their nodes by ID, so the expected ends are taken from the drawn flows.
    const int32_t ids[]
        = { Item<TZORFlow>(1)->GetID(), Item<TZORFlow>(2)->GetID(), Item<TZORFlow>(3)->GetID() };
    const int32_t ends[3][2] = { { ids[0], ids[1] }, { ids[1], ids[2] }, { ids[2], ids[0] } };
    // Links to the next node join the facing sides; the link back goes under the row, from the
    // bottom of one node to the bottom of the other.
    using F = TZORBaseFlow;
    // N0 to N1 and N1 to N2 join neighbours, so they run straight from right side to left side; N2
    // to N0 runs back and is routed with points from bottom to bottom.
    const int16_t sides[3][2] = { { F::RightAnchor, F::LeftAnchor }, { F::RightAnchor, F::LeftAnchor },
        { F::BottomAnchor, F::BottomAnchor } };
    const TZORinkType kinds[3] = { TZORinkType::Straight, TZORinkType::Straight, TZORinkType::Points };
    for (int32_t i = 0; i < 3; ++i) {
        const TZORLink* link = Item<TZORLink>(11 + i);
        ASSERT_NE(link, nullptr);
        EXPECT_EQ(link->GetFromID(), ends[i][0]);
        EXPECT_EQ(link->GetToID(), ends[i][1]);
        EXPECT_EQ(link->GetFromIndex(), sides[i][0]);
        EXPECT_EQ(link->GetToIndex(), sides[i][1]);
        EXPECT_EQ(link->GetLinkType(), kinds[i]);
    }
    // The paper grows to hold the row of ten.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 541000 + 40000 + 1000);
    // The first link runs from the middle of node 1's right side to the middle of node 2's left.
    const TZORLink* first = Item<TZORLink>(11);
    // Node 1's right side is at 1000 + 40000 = 41000 and its middle height at 1000 + 20000 / 2 =
    // 11000; node 2's left side is at 61000.
    EXPECT_EQ(first->GetStartPoint(), (TZORPto { 41000, 11000 }));
    EXPECT_EQ(first->GetEndPoint(), (TZORPto { 61000, 11000 }));
}

// One node per line, with no links, checks that the parser's kinds map to the label's flow types
// in definition order.
TEST_F(MermaidLabel, EveryShapeKindTakesItsFlowchartShape)
{
    ASSERT_TRUE(TZORFactory::LoadMermaid(label,
        QStringLiteral("graph TD\nA[a]\nB{b}\nC((c))\nD[[d]]\nE(((e)))\nF(Link f)\nG[(g)]\nH[Document h]\n"
                       "I([i])\nJ(j)\n")));
    const TZORFlowType expect[] = { TZORFlowType::Process, TZORFlowType::Decision, TZORFlowType::StartEnd,
        TZORFlowType::Subroutine, TZORFlowType::LoopStop, TZORFlowType::Link, TZORFlowType::Database,
        TZORFlowType::Document, TZORFlowType::Terminal, TZORFlowType::Terminal };
    // Ten definitions and no arrows give exactly ten items, each a flow.
    ASSERT_EQ(label.GetItemsCount(), 10);
    for (int32_t i = 0; i < 10; ++i)
        EXPECT_EQ(Item<TZORFlow>(i + 1)->GetFlowType(), expect[i]) << i;
}

// A text without a node or a participant draws nothing: the label and its history stay as they
// were, and the error says why.
TEST_F(MermaidLabel, ATextWithoutADiagramLeavesTheLabelAndSaysWhy)
{
    // The rectangle is added inside one update, which the later Undo steps treat as one history
    // step.
    label.BeginUpdate(true);
    TZORRectangle* kept = TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    label.EndUpdate();
    label.Measure().SetPaperSizeMM(50, 60);
    label.SetModified(false);
    // Empty text, blank lines, a lone header, a lone comment, a lone classDef and a lone
    // autonumber: none of them holds a node or a participant.
    const char* texts[] = { "", "\n\n", "flowchart TD\n", "sequenceDiagram\n", "%% a comment alone\n",
        "graph LR\nclassDef hot fill:#f96\n", "sequenceDiagram\nautonumber\n" };
    for (const char* text : texts) {
        // The list starts with one entry, and the check below requires that a refused import leave
        // it exactly as it was.
        std::vector<zor::TMermaidLeftOut> leftOut { { 7, "kept" } };
        try {
            TZORFactory::LoadMermaid(label, QString::fromLatin1(text), leftOut);
            // Reaching this line means the import returned instead of throwing.
            ADD_FAILURE() << text;
        } catch (const EZORError& e) {
            // An empty diagram gets the bare "MermaidEmpty" message, not wrapped in a line number.
            EXPECT_EQ(e.Message(), TZORMsg::GetErrorValue(QStringLiteral("MermaidEmpty"))) << text;
        }
        ASSERT_EQ(label.GetItemsCount(), 1) << text;
        EXPECT_EQ(label.GetItem(1), kept);
        // The paper keeps the 60 mm height set above, in micrometres.
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 60000);
        EXPECT_EQ(leftOut, (std::vector<zor::TMermaidLeftOut> { { 7, "kept" } })) << text;
        EXPECT_FALSE(label.GetModified()) << text;
        // Even after the throw the update bracket is closed again.
        EXPECT_FALSE(label.IsUpdating());
    }
    // The history holds the rectangle's step and the paper's change alone.
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 297000);
    // The second undo removes the rectangle, after which nothing remains to undo.
    ASSERT_TRUE(label.Undo());
    EXPECT_EQ(label.GetItemsCount(), 0);
    EXPECT_FALSE(label.CanUndo());
}

// The parse errors come after valid lines, so a half-read diagram must not be drawn either.
TEST_F(MermaidLabel, ATextWithAnErrorLeavesTheLabelAsItWas)
{
    TZORRectangle* kept = TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    label.Measure().SetPaperSizeMM(50, 60);
    label.GetActiveLayer()->SetFontName("Courier New");
    label.SetModified(false);
    // The second text ends with a message that has no ":" and text.
    for (const char* text : { "flowchart TD\nA --> B\nC[oops", "sequenceDiagram\nA->>B: hi\nA->>B" }) {
        EXPECT_THROW(TZORFactory::LoadMermaid(label, QString::fromLatin1(text)), EZORError) << text;
        ASSERT_EQ(label.GetItemsCount(), 1);
        EXPECT_EQ(label.GetItem(1), kept);
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 50000);
        // The active layer's font, set before the import, must also survive the failure.
        EXPECT_EQ(label.GetActiveLayer()->GetFontName(), "Courier New");
        EXPECT_FALSE(label.GetModified());
        EXPECT_FALSE(label.IsUpdating());
    }
}

// Two participants, a grey dotted message, a cross message and a note with line breaks.
TEST_F(MermaidLabel, SequenceDiagramElementsInTheirOrderAndPlaces)
{
    // "B" is never declared, so it enters with the message and shows its ID.
    ASSERT_TRUE(TZORFactory::LoadMermaid(label,
        QStringLiteral("sequenceDiagram\n"
                       "participant A as Alice\n"
                       "A-->>B: dotted\n"
                       "B-xA: cross\n"
                       "Note right of A: one<br/>two<br>three\n")));
    // Lifeline X values: each box is 35 mm wide, so its middle lies 17500 after its left edge; the
    // boxes for two participants start at 10000 and 165000.
    const int64_t a = 10000 + 17500, b = 165000 + 17500;
    struct TExpect {
        TZORItemType Type;
        int64_t X1, Y1, X2, Y2;
    };
    // Order: head box and name for each participant, the lifelines, then each message's arrow and
    // text (with two crossing lines for a cross head), the note, and the foot box and name for
    // each participant.
    const TExpect expect[] = {
        { TZORItemType::Rectangle, 10000, 8000, 45000, 20000 },
        { TZORItemType::Paragraph, 10000, 8000, 45000, 20000 },
        { TZORItemType::Rectangle, 165000, 8000, 200000, 20000 },
        { TZORItemType::Paragraph, 165000, 8000, 200000, 20000 },
        { TZORItemType::Line, a, 20000, a, 92500 },
        { TZORItemType::Line, b, 20000, b, 92500 },
        { TZORItemType::ArrowLine, a, 27500, b, 27500 },
        // Message texts stand 1 mm above their arrows.
        { TZORItemType::Paragraph, a, 21500, b, 26500 },
        { TZORItemType::ArrowLine, b, 42500, a, 42500 },
        { TZORItemType::Paragraph, a, 36500, b, 41500 },
        { TZORItemType::Line, a - 1000, 41500, a + 1000, 43500 },
        { TZORItemType::Line, a - 1000, 43500, a + 1000, 41500 },
        // The note stands 2 mm into its row, which is as tall as the note and that gap: the foot
        // boxes stand below it.
        { TZORItemType::Paragraph, a + 19500, 52000, a + 54500, 82000 },
        { TZORItemType::Rectangle, 10000, 92500, 45000, 104500 },
        { TZORItemType::Paragraph, 10000, 92500, 45000, 104500 },
        { TZORItemType::Rectangle, 165000, 92500, 200000, 104500 },
        { TZORItemType::Paragraph, 165000, 92500, 200000, 104500 },
    };
    // The count must match first, so that the loop below compares every element and indexes
    // nothing past the end.
    ASSERT_EQ(label.GetItemsCount(), int32_t(std::size(expect)));
    for (int32_t i = 0; i < int32_t(std::size(expect)); ++i) {
        const TZORBaseItem* item = label.GetItem(i + 1);
        const TExpect& e = expect[i];
        EXPECT_EQ(item->TypeCode(), e.Type) << i;
        EXPECT_EQ(item->GetPoint(1).X, e.X1) << i;
        EXPECT_EQ(item->GetPoint(1).Y, e.Y1) << i;
        EXPECT_EQ(item->GetPoint(2).X, e.X2) << i;
        EXPECT_EQ(item->GetPoint(2).Y, e.Y2) << i;
    }
    EXPECT_EQ(Item<TZORParagraph>(2)->GetText(), "Alice");
    EXPECT_TRUE(Item<TZORParagraph>(2)->GetBold());
    // The participant names are bold, with a 4.0 font height.
    EXPECT_FLOAT_EQ(Item<TZORParagraph>(2)->GetFontHeight(), 4.0f);
    EXPECT_EQ(Item<TZORParagraph>(4)->GetText(), "B");
    EXPECT_EQ(Item<TZORRectangle>(1)->GetBackColor(), TAlphaColor { 0xFFE6E6FAu });
    EXPECT_TRUE(Item<TZORRectangle>(1)->GetFilled());
    // The dotted message is drawn grey; the cross message is solid black with a 0.2 pen.
    EXPECT_EQ(Item<TZORArrowLine>(7)->GetColor(), zor::claGray);
    EXPECT_EQ(Item<TZORArrowLine>(9)->GetColor(), zor::claBlack);
    EXPECT_FLOAT_EQ(Item<TZORArrowLine>(9)->GetPenWidth(), 0.2f);
    EXPECT_EQ(Item<TZORParagraph>(8)->GetText(), "dotted");
    // Bottom alignment keeps the message text against its arrow, 1 mm below the box.
    EXPECT_EQ(Item<TZORParagraph>(8)->GetVertAlign(), TZORVertAlign::Bottom);
    EXPECT_EQ(Item<TZORParagraph>(8)->GetFontName(), "Arial");
    const TZORParagraph* note = Item<TZORParagraph>(13);
    // Both "<br/>" and "<br>" become a CR LF line break in the note.
    EXPECT_EQ(note->GetText(), "one\r\ntwo\r\nthree");
    EXPECT_EQ(note->GetBackColor(), TAlphaColor { 0xFFFFFFE0u });
    EXPECT_EQ(note->GetColor(), TAlphaColor { 0xFFDAA520u });
    EXPECT_EQ(Item<TZORLine>(5)->GetColor(), zor::claGray);
    EXPECT_FLOAT_EQ(Item<TZORLine>(5)->GetPenWidth(), 0.1f);
    EXPECT_FLOAT_EQ(Item<TZORRectangle>(14)->GetPenWidth(), 0.2f);
    // The foot boxes repeat the participants' names.
    EXPECT_EQ(Item<TZORParagraph>(15)->GetText(), "Alice");
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 210000);
    // Head boxes end at 20000, rows at 82000, the foot boxes sit 10500 lower, from 92500 to
    // 104500, and the paper ends 20000 below them, at 124500.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 124500);
}

// Rows are 15 mm apart, starting from arrow Y 27500; the third message is to oneself.
TEST_F(MermaidLabel, ThreeMessagesGiveThePaperOfTheirRows)
{
    ASSERT_TRUE(TZORFactory::LoadMermaid(
        label, QStringLiteral("sequenceDiagram\nA->>B: 1\nB->>A: 2\nA->>A: self\n")));
    std::vector<int64_t> arrows;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (label.GetItem(i)->TypeCode() == TZORItemType::ArrowLine)
            arrows.push_back(label.GetItem(i)->GetPoint(1).Y);
    // The arrow of a message to oneself comes back 5 mm lower.
    EXPECT_EQ(arrows, (std::vector<int64_t> { 27500, 42500, 57500 + 5000 }));
    // Three rows end at 20000 + 3 × 15000 = 65000; adding the foot gap 10500, the 12 mm box and
    // 20000 gives 107500.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 107500);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 210000);
    // A message to oneself: a loop out to the right and an arrow back, its text beside the loop.
    const TZORBaseItem* out = label.GetItem(4 + 2 + 2 * 2 + 1);
    EXPECT_EQ(out->TypeCode(), TZORItemType::PolyLine);
    const TZORBaseItem* back = label.GetItem(4 + 2 + 2 * 2 + 2);
    EXPECT_EQ(back->TypeCode(), TZORItemType::ArrowLine);
    // The loop reaches 8 mm right of lifeline A at 27500, and the arrow comes back from there to
    // the lifeline.
    EXPECT_EQ(back->GetPoint(1).X, 27500 + 8000);
    EXPECT_EQ(back->GetPoint(2).X, 27500);
    const TZORParagraph* text = Item<TZORParagraph>(4 + 2 + 2 * 2 + 3);
    EXPECT_EQ(text->GetText(), "self");
    // The text starts 2 mm past the loop and is one box width, 35 mm, wide, left aligned.
    EXPECT_EQ(text->GetPoint(1).X, 27500 + 8000 + 2000);
    EXPECT_EQ(text->GetPoint(2).X, 27500 + 8000 + 2000 + 35000);
    EXPECT_EQ(text->GetHorzAlign(), TZORHorzAlign::Left);
}

// One participant gives a head box and name, one lifeline and a foot box and name: 5 items, with
// the box at the left margin.
TEST_F(MermaidLabel, OneParticipantAndANoteOverTwo)
{
    ASSERT_TRUE(TZORFactory::LoadMermaid(label, QStringLiteral("sequenceDiagram\nparticipant Solo\n")));
    EXPECT_EQ(label.GetItem(1)->GetPoint(1).X, 10000);
    EXPECT_EQ(label.GetItemsCount(), 2 + 1 + 2);

    // This second import replaces the first drawing, so the items are counted from the start
    // again.
    ASSERT_TRUE(TZORFactory::LoadMermaid(label,
        QStringLiteral(
            "sequenceDiagram\nparticipant A\nparticipant B\nparticipant C\nNote over C,A: wide\n")));
    // Boxes at 10000, 87500 and 165000: the note spans from A's box to C's.
    const TZORBaseItem* note = label.GetItem(3 * 2 + 3 + 1);
    EXPECT_EQ(note->TypeCode(), TZORItemType::Paragraph);
    EXPECT_EQ(note->GetPoint(1).X, 10000);
    EXPECT_EQ(note->GetPoint(2).X, 200000);
    // The note stands 2 mm below the head boxes, whose bottom is at 20000.
    EXPECT_EQ(note->GetPoint(1).Y, 20000 + 2000);
}

// A parser that never ran holds no participants: drawing it must add nothing and leave the paper
// alone.
TEST_F(MermaidLabel, NoParticipantsKeepThePaper)
{
    TMermaidParser empty;
    label.Measure().SetPaperSizeMM(50, 60);
    TZORFactory::AddBaseRectangle(label, 0, 0, 5000, 5000);
    TZORFactory::DrawSequenceDiagram(label, empty);
    EXPECT_EQ(label.GetItemsCount(), 1);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 60000);
}

// --- Texts written for Mermaid itself ---

struct TRealCase {
    // The case name that the failure messages show.
    const char* Name;
    const char* Text;
    // IDs, not shown texts: aliases are checked elsewhere.
    std::vector<const char*> Nodes; // flowcharts: every node; sequences: every participant
    // Each entry is written "from>to", matching how the test joins FromNode and ToNode.
    std::vector<const char*> Edges; // "from>to" in text order
};

// Where "&" follows an arrow, as in "test --> deploy[(Artifacts)] & notify>Notify]", the one
// source links to each target; "||" texts belong to the older arrow form.
const TRealCase RealCases[] = {
    { "decision",
        R"M(flowchart TD
    A[Christmas] -->|Get money| B(Go shopping)
    B --> C{Let me think}
    C -->|One| D[Laptop]
    C -->|Two| E[iPhone]
    C -->|Three| F[fa:fa-car Car]
)M",
        { "A", "B", "C", "D", "E", "F" }, { "A>B", "B>C", "C>D", "C>E", "C>F" } },
    { "login",
        R"M(graph LR;
    start([Start]) --> login[/Enter credentials/];
    login --> check{Valid?};
    check -- yes --> home[[Dashboard]];
    check -- no --> login;
    home -.-> logout((Log out));
)M",
        { "start", "login", "check", "home", "logout" },
        { "start>login", "login>check", "check>home", "check>login", "home>logout" } },
    { "pipeline",
        R"M(flowchart LR
  subgraph CI
    direction TB
    src[Source] ==> build[Build] ==> test[Test]
  end
  test --> deploy[(Artifacts)] & notify>Notify]
  classDef green fill:#9f6,stroke:#333,stroke-width:2px
  class build,test green
)M",
        { "src", "build", "test", "deploy", "notify" },
        { "src>build", "build>test", "test>deploy", "test>notify" } },
    { "shapes",
        R"M(graph TB
    id1(((Stop))) --- id2{{Prepare}}
    id3[\Manual/] --o id4[/Input\]
    id5["Quoted (text)"] --x id1
    id2 <--> id3
    id4 ~~~ id5
)M",
        // The invisible link id4 ~~~ id5 joins nothing.
        { "id1", "id2", "id3", "id4", "id5" }, { "id1>id2", "id3>id4", "id5>id1", "id2>id3" } },
    { "bare",
        R"M(graph TD
A-->B
A-->C
B-->D
C-->D
)M",
        { "A", "B", "C", "D" }, { "A>B", "A>C", "B>D", "C>D" } },
    { "older form",
        R"M(flowchart
start[Begin]
step[[Work]]
finish((Done))
start ----> step || go
step --x--> finish || end
)M",
        { "start", "step", "finish" }, { "start>step", "step>finish" } },
};

// In "loop and notes", Alice and Bob are declared first, so John comes after them even though the
// first message names him before Bob.
const TRealCase RealSequences[] = {
    { "greeting",
        R"M(sequenceDiagram
    Alice->>John: Hello John, how are you?
    John-->>Alice: Great!
    Alice-)John: See you later!
)M",
        { "Alice", "John" }, { "Alice>John", "John>Alice", "Alice>John" } },
    { "actors",
        R"M(sequenceDiagram
    actor U as User
    participant W as Web server
    participant D as Database
    U->>+W: GET /page
    W->>+D: SELECT *
    D-->>-W: rows
    W-->>-U: 200 OK
    Note over W,D: cached for 5 min
)M",
        { "U", "W", "D" }, { "U>W", "W>D", "D>W", "W>U" } },
    { "loop and notes",
        R"M(sequenceDiagram
    participant Alice
    participant Bob
    Alice->John: Hello John, how are you?
    loop Healthcheck
        John->John: Fight against hypochondria
    end
    Note right of John: Rational thoughts <br/>prevail!
    John-->Alice: Great!
    John->Bob: How about you?
    Bob-->John: Jolly good!
)M",
        { "Alice", "Bob", "John" }, { "Alice>John", "John>John", "John>Alice", "John>Bob", "Bob>John" } },
    { "failures",
        R"M(sequenceDiagram
    autonumber
    Client-xServer: request lost
    Client--xServer: retry lost
    Server--)Client: async reply
    alt success
        Server->>Client: data
    else failure
        Server->>Client: error
    end
)M",
        { "Client", "Server" },
        { "Client>Server", "Client>Server", "Server>Client", "Server>Client", "Server>Client" } },
    { "activation",
        R"M(sequenceDiagram
    participant A as Alice
    activate A
    A->>B: Hello
    deactivate A
    par Alice to Bob
        A->>B: Hi
    and Alice to Carl
        A->>C: Hi
    end
    critical Connect
        B-->C: hand over
    option Timeout
        C-->B: give up
    end
    Note left of A: left
)M",
        { "A", "B", "C" }, { "A>B", "A>B", "A>C", "B>C", "C>B" } },
    { "xavier",
        R"M(sequenceDiagram
    Ann->>xavier: hi
    xavier->>Ann: hello
    Note over Ann: Ann's turn
)M",
        { "Ann", "xavier" }, { "Ann>xavier", "xavier>Ann" } },
};

// Each text is checked twice: the parser's node and edge order, then the number of flows and links
// that the import draws from it.
TEST_F(MermaidLabel, RealWorldFlowchartsImportWhole)
{
    for (const TRealCase& c : RealCases) {
        const TMermaidParser p = Parsed(QString::fromUtf8(c.Text));
        ASSERT_EQ(p.GetNodes().size(), c.Nodes.size()) << c.Name;
        for (size_t i = 0; i < c.Nodes.size(); ++i)
            EXPECT_EQ(p.GetNodes()[i].ID, c.Nodes[i]) << c.Name;
        ASSERT_EQ(p.GetConnections().size(), c.Edges.size()) << c.Name;
        for (size_t i = 0; i < c.Edges.size(); ++i) {
            const TConnection& e = p.GetConnections()[i];
            EXPECT_EQ(e.FromNode + ">" + e.ToNode, c.Edges[i]) << c.Name;
        }
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, QString::fromUtf8(c.Text))) << c.Name;
        EXPECT_EQ(Count(TZORItemType::Flow), int(c.Nodes.size())) << c.Name;
        // The invisible "~~~" link in "shapes" is missing from both the parser's list and the
        // drawing.
        EXPECT_EQ(Count(TZORItemType::Link), int(c.Edges.size())) << c.Name;
    }
}

// Participants and messages come in order of first appearance; block keywords, activations and
// "autonumber" must not show up as either.
TEST_F(MermaidLabel, RealWorldSequenceDiagramsImportWhole)
{
    for (const TRealCase& c : RealSequences) {
        const TMermaidParser p = Parsed(QString::fromUtf8(c.Text));
        EXPECT_EQ(p.GetDiagramType(), TDiagramType::dtSequence) << c.Name;
        QStringList names;
        for (const char* n : c.Nodes)
            names << n;
        EXPECT_EQ(p.GetParticipants(), names) << c.Name;
        QStringList messages;
        for (const TSeqEvent& e : p.GetSeqEvents())
            if (e.EventType == TSeqEventType::sqMessage)
                messages << e.FromActor + ">" + e.ToActor;
        QStringList expect;
        for (const char* m : c.Edges)
            expect << m;
        EXPECT_EQ(messages, expect) << c.Name;
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, QString::fromUtf8(c.Text))) << c.Name;
        // One arrow line per message, including the message to oneself in "loop and notes".
        EXPECT_EQ(Count(TZORItemType::ArrowLine), int(c.Edges.size())) << c.Name;
        // Each participant gets a box at the head and another at the foot.
        EXPECT_EQ(Count(TZORItemType::Rectangle), 2 * int(c.Nodes.size())) << c.Name;
    }
}

// --- Texts written for Mermaid that lost or garbled something ---

// Every text the label shows (node texts, then for sequences the names, message texts and
// notes), in the order made.
QStringList ShownTexts(const TZORBaseLabel& label)
{
    // Walks the items in label order, taking a flow's text or a paragraph's text and skipping
    // lines, arrows and rectangles.
    QStringList texts;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
        const TZORBaseItem* item = label.GetItem(i);
        if (const auto* flow = dynamic_cast<const TZORFlow*>(item))
            texts << flow->GetText();
        else if (const auto* para = dynamic_cast<const TZORParagraph*>(item))
            texts << para->GetText();
    }
    return texts;
}

// What the parser found, as Mermaid's own parser sees it: nodes or participants by identifier,
// connections or messages "from>to", notes "note>actor".
QStringList Found(const TMermaidParser& p)
{
    // Gives the parser's findings in the same "from>to" notation as the expected lists, so one
    // list comparison covers both diagram kinds.
    QStringList found;
    if (p.GetDiagramType() == TDiagramType::dtFlowChart) {
        for (const TNode& n : p.GetNodes())
            found << n.ID;
        for (const TConnection& c : p.GetConnections())
            found << c.FromNode + ">" + c.ToNode;
        return found;
    }
    // For sequences the participants come first, then every event in order, with notes naming only
    // their first participant.
    found << p.GetParticipants();
    for (const TSeqEvent& e : p.GetSeqEvents())
        found << (e.EventType == TSeqEventType::sqNote ? "note>" + e.FromActor
                                                       : e.FromActor + ">" + e.ToActor);
    return found;
}

// One text and what the parser and the import must make of it.
struct TImportCase {
    const char* Text;
    std::vector<const char*> Found; // as Found() gives it
    std::vector<const char*> Shown; // as ShownTexts() gives it
    // When set, both the parser and LoadMermaid must refuse the text and the parser's message must
    // match in full; Found and Shown are then ignored.
    const char* Error = nullptr; // the whole message, for a text refused
};

// Converts a list of UTF-8 literals so that it can be compared with a QStringList.
QStringList Strings(const std::vector<const char*>& list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// For sequences, Shown lists the head names, then message texts and notes in order, then the foot
// names.
TEST_F(MermaidLabel, WhatTheImportMakesOfTextsWrittenForMermaid)
{
    // The entity cases show that "#35;", "#quot;", "#amp;", "#lt;", "#gt;" and "#9829;" are
    // replaced, while unknown codes such as "#bogus;" and "#0;" stay as written.
    const TImportCase cases[] = {
        // Statements after the header's ";" (or a space), and between ";" in sequence diagrams.
        { "sequenceDiagram;A->>B: hi", { "A", "B", "A>B" }, { "A", "B", "hi", "A", "B" } },
        { "sequenceDiagram A->>B: hi", { "A", "B", "A>B" }, { "A", "B", "hi", "A", "B" } },
        { "sequenceDiagram\nA->>B: one; B-->>A: two", { "A", "B", "A>B", "B>A" },
            { "A", "B", "one", "two", "A", "B" } },
        // An entity code's ";" ends nothing; a ";" in a message text ends the message, as in Mermaid.
        { "sequenceDiagram\nA->>B: #35;1 #quot;hi#quot;", { "A", "B", "A>B" },
            { "A", "B", "#1 \"hi\"", "A", "B" } },
        { "sequenceDiagram\nA->>B: a; b", {}, {}, "Line 2: \"b\" is not a participant, a note or a message" },
        { "sequenceDiagram foo", {}, {}, "Line 1: \"foo\" is not a participant, a note or a message" },
        // Line breaks and entity codes in messages, notes, aliases and node texts.
        { "sequenceDiagram\nparticipant A as Ann<br>Lee\nA->>B: one<br>two<br/>three<BR />four\n"
          "Note over B: #9829; #amp; #lt;br#gt; #bogus; #0;",
            { "A", "B", "A>B", "note>B" },
            { "Ann\r\nLee", "B", "one\r\ntwo\r\nthree\r\nfour", "\u2665 & <br> #bogus; #0;", "Ann\r\nLee",
                "B" } },
        { "flowchart LR\nA[one<br>two] -->|#35;1| B[\"#quot;q#quot;\"]\nB --> C{#9829;}",
            { "A", "B", "C", "A>B", "B>C" }, { "one\r\ntwo", "\"q\"", "\u2665" } },
        { "graph TD;A[x;y]-->B;B-->|#59;|A", { "A", "B", "A>B", "B>A" }, { "x;y", "B" } },
        // A participant made by "create" keeps its alias.
        { "sequenceDiagram\nA->>B: hi\ncreate participant C as Carl\nB->>C: hello\ncreate actor D\nC->>D: "
          "yo\n"
          "destroy D",
            { "A", "B", "C", "D", "A>B", "B>C", "C>D" },
            { "A", "B", "Carl", "D", "hi", "hello", "yo", "A", "B", "Carl", "D" } },
        { "sequenceDiagram\ncreate note over A: x", {}, {},
            "Line 2: a participant name, optionally followed by \"as\" and an alias, is expected at \"note "
            "over A: "
            "x\"" },
    };
    // The same fixture label takes each import in turn, each one replacing what the last drew.
    for (const TImportCase& c : cases) {
        const QString text = QString::fromUtf8(c.Text);
        // A refused text is checked through both paths, the bare parser and LoadMermaid.
        if (c.Error) {
            EXPECT_EQ(ErrorOf(text), QString::fromUtf8(c.Error)) << c.Text;
            EXPECT_THROW(TZORFactory::LoadMermaid(label, text), EZORError) << c.Text;
            continue;
        }
        // The parser's findings are checked before the drawing, so a failure shows which step went
        // wrong.
        EXPECT_EQ(Found(Parsed(text)), Strings(c.Found)) << c.Text;
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, text)) << c.Text;
        EXPECT_EQ(ShownTexts(label), Strings(c.Shown)) << c.Text;
    }
}

// A paragraph's box, found by its text, or an arrow's, by its place among the arrows ("->1").
struct TPlaced {
    // A paragraph's text, or "->n" for the n-th arrow line counting from 1.
    const char* What;
    // The expected first and second corner points, in micrometres.
    int64_t X1, Y1, X2, Y2;
};

struct TPlaceCase {
    const char* Text;
    std::vector<TPlaced> Placed;
    // The expected paper size after the import.
    int64_t PaperWidth, PaperHeight;
};

// Scans the items in order and returns the first paragraph whose text matches, which for a
// participant's name is the head box's paragraph, since it comes before the foot's.
const TZORBaseItem* FindPlaced(const TZORBaseLabel& label, const QString& what)
{
    int arrows = 0;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
        const TZORBaseItem* item = label.GetItem(i);
        const auto* para = dynamic_cast<const TZORParagraph*>(item);
        if (para && para->GetText() == what)
            return item;
        // The counter goes up before the comparison, so the first arrow met is "->1"; arrows are
        // counted even when a paragraph is being sought.
        if (item->TypeCode() == TZORItemType::ArrowLine && what == QStringLiteral("->%1").arg(++arrows))
            return item;
    }
    return nullptr;
}

// Notes stand where they say, texts of messages to oneself beside their loop, rows make room
// for their notes, and the drawing moves right and the paper widens to hold what reaches past.
TEST_F(MermaidLabel, SequencePlacesNotesAndTextsOnThePaper)
{
    // "Note left of A" takes the margin at 10000; A's box moves to 10000 + 35000 + 2000 = 47000,
    // 37 mm further right, and the paper grows to 237000 + 10000 = 247000.
    const TPlaceCase cases[] = {
        // Left of the first participant: the drawing moves 37 mm right, the paper widens with it.
        { "sequenceDiagram\nparticipant A\nparticipant B\nNote left of A: left",
            { { "left", 10000, 22000, 45000, 52000 }, { "A", 47000, 8000, 82000, 20000 },
                { "B", 202000, 8000, 237000, 20000 } },
            247000, 94500 },
        { "sequenceDiagram\nparticipant A\nparticipant B\nNote right of B: right",
            { { "right", 202000, 22000, 237000, 52000 }, { "B", 165000, 8000, 200000, 20000 } }, 247000,
            94500 },
        { "sequenceDiagram\nparticipant A\nparticipant B\nNote over A: over",
            { { "over", 10000, 22000, 45000, 52000 } }, 210000, 94500 },
        { "sequenceDiagram\nparticipant A\nparticipant B\nB->>B: think",
            { { "think", 192500, 27500, 227500, 32500 }, { "->1", 190500, 32500, 182500, 32500 } }, 237500,
            77500 },
        // A note over two takes its whole height: the next message comes below it.
        { "sequenceDiagram\nparticipant A\nparticipant B\nparticipant C\nNote over A,B: both\nA->>C: next",
            { { "both", 10000, 22000, 122500, 52000 }, { "next", 27500, 53500, 182500, 58500 },
                { "->1", 27500, 59500, 182500, 59500 } },
            210000, 109500 },
    };
    // The heights follow the same sum each time: a note row from 20000 to 52000, the foot gap
    // 10500, the 12 mm box and 20000 give 94500.
    for (const TPlaceCase& c : cases) {
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, QString::fromUtf8(c.Text))) << c.Text;
        for (const TPlaced& p : c.Placed) {
            const TZORBaseItem* item = FindPlaced(label, QString::fromUtf8(p.What));
            ASSERT_NE(item, nullptr) << c.Text << " " << p.What;
            EXPECT_EQ(item->GetPoint(1).X, p.X1) << c.Text << " " << p.What;
            EXPECT_EQ(item->GetPoint(1).Y, p.Y1) << c.Text << " " << p.What;
            EXPECT_EQ(item->GetPoint(2).X, p.X2) << c.Text << " " << p.What;
            EXPECT_EQ(item->GetPoint(2).Y, p.Y2) << c.Text << " " << p.What;
        }
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), c.PaperWidth) << c.Text;
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), c.PaperHeight) << c.Text;
    }
}

// A message text too long for the room between two lifelines grows upwards in lines and its
// arrow moves down; the rows after it follow.
TEST_F(MermaidLabel, ALongMessageTextTakesTheLinesItNeeds)
{
    // Six participants bring the lifelines closer together, so the room between A and B is too
    // narrow for this text on one line.
    ASSERT_TRUE(TZORFactory::LoadMermaid(label,
        QStringLiteral(
            "sequenceDiagram\nparticipant A\nparticipant B\nparticipant C\nparticipant D\n"
            "participant E\nparticipant F\nA->>B: a text far too long for the room between two lifelines\n"
            "B->>A: short\n")));
    const auto* text = dynamic_cast<const TZORParagraph*>(
        FindPlaced(label, "a text far too long for the room between two lifelines"));
    ASSERT_NE(text, nullptr);
    // The height the wrapped text needed; a one-line text has a height of 5000.
    const int64_t height = text->GetPoint(2).Y - text->GetPoint(1).Y;
    EXPECT_GT(height, 5000);
    // The text's top stays at 21500 and its height grows downward, pushing the arrow below it.
    EXPECT_EQ(text->GetPoint(1).Y, 21500); // the box keeps its top and grows down
    const TZORBaseItem* first = FindPlaced(label, "->1");
    const TZORBaseItem* second = FindPlaced(label, "->2");
    // The arrow sits 1 mm below the text: for a one-line text, 22500 + 5000 = 27500, the usual
    // first arrow.
    EXPECT_EQ(first->GetPoint(1).Y, 22500 + height);
    // The next row keeps its 15 mm step, measured from the moved arrow.
    EXPECT_EQ(second->GetPoint(1).Y, 22500 + height + 15000);
    // Every character is laid out: nothing is cut.
    int32_t laid = 0;
    // The counts of all laid-out lines add up to the text's length only if no character was cut.
    for (const TZORTxtInf& line : text->GetLines())
        laid += line.count;
    EXPECT_EQ(laid, text->GetText().size());
}

// One flowchart and how each of its links must be routed.
struct TRouteCase {
    const char* Text;
    // Per link in text order: the from and to anchors, and the link points (none for straight).
    std::vector<std::pair<std::pair<int16_t, int16_t>, std::vector<int64_t>>> Links;
    // The top Y that every non-link item must share.
    int64_t RowTop;
    // The paper height is always expected to stay 297000, so only the width is listed.
    int64_t PaperWidth;
};

// Where an end of the link lies: on the side of its anchor on its node.
struct TLinkEnd {
    // Null when the link's stored ID finds no base flow on the label.
    const TZORBaseFlow* Node;
    int16_t Anchor;
    // The link's start or end point, to be matched against the side that the anchor names.
    TZORPto At;
};

// Looks up both nodes by the IDs stored on the link, pairing each one with its anchor and its end
// point.
std::array<TLinkEnd, 2> EndsOf(const TZORBaseLabel& label, const TZORLink& link)
{
    const auto node = [&](int32_t id) { return dynamic_cast<const TZORBaseFlow*>(label.SearchItem(id)); };
    return { { { node(link.GetFromID()), link.GetFromIndex(), link.GetStartPoint() },
        { node(link.GetToID()), link.GetToIndex(), link.GetEndPoint() } } };
}

// Whether p lies on the side of the node that the anchor names.
bool OnSide(const TZORBaseFlow& node, int16_t anchor, const TZORPto& p)
{
    using F = TZORBaseFlow;
    // Normalized so that Left ≤ Right and Top ≤ Bottom before the range checks below.
    const TZORRect b = node.GetBounds().Normalized();
    const bool across = anchor == F::TopAnchor || anchor == F::BottomAnchor;
    const int64_t line = anchor == F::TopAnchor ? b.Top
        : anchor == F::BottomAnchor             ? b.Bottom
        : anchor == F::LeftAnchor               ? b.Left
                                                : b.Right;
    // Top and bottom anchors need p on that horizontal edge, within the node's width; left and
    // right anchors need it on that vertical edge, within its height, edges included.
    return across ? p.Y == line && p.X >= b.Left && p.X <= b.Right
                  : p.X == line && p.Y >= b.Top && p.Y <= b.Bottom;
}

// Every end lies on its side, no two ends on one node meet, and a link round the row leaves
// and enters its nodes square to their sides.
void ExpectEndsApartOnTheirSides(
    const TZORBaseLabel& label, const std::vector<const TZORLink*>& links, const char* text)
{
    // Ends gathered from every link so far, so that each new end is compared with all of them.
    std::vector<TLinkEnd> ends;
    for (const TZORLink* link : links) {
        for (const TLinkEnd& end : EndsOf(label, *link)) {
            // An ASSERT here returns from this helper only; the calling test carries on.
            ASSERT_NE(end.Node, nullptr) << text;
            EXPECT_TRUE(OnSide(*end.Node, end.Anchor, end.At))
                << text << " at " << end.At.X << "," << end.At.Y;
            for (const TLinkEnd& other : ends)
                EXPECT_FALSE(other.Node == end.Node && other.At == end.At)
                    << text << ": two ends at " << end.At.X << "," << end.At.Y;
            ends.push_back(end);
        }
        // Straight links have no points and are not checked for square legs.
        const int32_t n = link->GetNumLinkPoints();
        if (n > 0) {
            // Matching X at the first and last link points makes the first and last legs vertical,
            // square to a top or bottom side.
            EXPECT_EQ(link->GetLinkPoint(1).X, link->GetStartPoint().X) << text;
            EXPECT_EQ(link->GetLinkPoint(n).X, link->GetEndPoint().X) << text;
        }
    }
}

// The row keeps its nodes; a link that skips nodes, runs back, joins a node to itself or repeats
// another goes round the row in a lane of its own. The ends of the links on one side of a node
// spread along it, ordered so that the legs cross nothing.
TEST_F(MermaidLabel, LinksThatCannotRunStraightGoRoundTheRow)
{
    using F = TZORBaseFlow;
    const std::pair<int16_t, int16_t> side { F::RightAnchor, F::LeftAnchor };
    const std::pair<int16_t, int16_t> top { F::TopAnchor, F::TopAnchor };
    const std::pair<int16_t, int16_t> bottom { F::BottomAnchor, F::BottomAnchor };
    // The lanes lie 4 mm apart and 8 mm clear of the row; when lanes run over the row it moves
    // down to make room, to 9000 for one lane and 13000 for two, with the top lane at Y 1000.
    const TRouteCase cases[] = {
        // Back under the row: down, along the lane 8 mm below, up.
        { "graph LR\nA-->B\nB-->A", { { side, {} }, { bottom, { 81000, 29000, 21000, 29000 } } }, 1000,
            210000 },
        // A repeated link goes over the row.
        { "graph LR\nA-->B\nA-->B", { { side, {} }, { top, { 21000, 1000, 81000, 1000 } } }, 9000, 210000 },
        // The loop takes the nearest lane, the link over B the next; the three ends on A's top
        // lie 4 mm apart.
        { "graph LR\nA-->B-->C\nA-->C\nA-->A",
            { { side, {} }, { side, {} }, { top, { 25000, 1000, 141000, 1000 } },
                { top, { 17000, 5000, 21000, 5000 } } },
            13000, 210000 },
        // Two links enter D's top: the one from nearer, in the lower lane, on the left.
        { "graph LR\nA-->B-->C-->D\nA-->D\nB-->D",
            { { side, {} }, { side, {} }, { side, {} }, { top, { 21000, 1000, 203000, 1000 } },
                { top, { 81000, 5000, 199000, 5000 } } },
            13000, 222000 },
        // One link enters C's top and one leaves it: the one coming in on the left.
        { "graph LR\nA-->B-->C-->D-->E\nA-->C\nC-->E",
            { { side, {} }, { side, {} }, { side, {} }, { side, {} }, { top, { 21000, 5000, 139000, 5000 } },
                { top, { 143000, 1000, 261000, 1000 } } },
            13000, 282000 },
        // Below the row the same: one link leaves B's bottom to the left, one enters it from the
        // right.
        { "graph LR\nA-->B-->C\nB-->A\nC-->B",
            { { side, {} }, { side, {} }, { bottom, { 79000, 29000, 21000, 29000 } },
                { bottom, { 141000, 33000, 83000, 33000 } } },
            1000, 210000 },
        // Eight nodes in a row: the paper grows to hold them (the height stays).
        { "graph LR\nA-->B-->C-->D-->E-->F-->G-->H",
            { { side, {} }, { side, {} }, { side, {} }, { side, {} }, { side, {} }, { side, {} },
                { side, {} } },
            1000, 462000 },
    };
    for (const TRouteCase& c : cases) {
        // The paper goes back to 210 × 297 mm before each case, so the expected widths always
        // start from the same size.
        label.Measure().SetPaperSizeMM(210, 297);
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, QString::fromUtf8(c.Text))) << c.Text;
        std::vector<const TZORLink*> links;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
            // Every item other than a link is a node, and all of them must share the row's top.
            if (const auto* link = dynamic_cast<const TZORLink*>(label.GetItem(i)))
                links.push_back(link);
            else
                EXPECT_EQ(label.GetItem(i)->GetPoint(1).Y, c.RowTop) << c.Text;
        }
        ASSERT_EQ(links.size(), c.Links.size()) << c.Text;
        for (size_t i = 0; i < links.size(); ++i) {
            const auto& [anchors, points] = c.Links[i];
            EXPECT_EQ(links[i]->GetFromIndex(), anchors.first) << c.Text << " " << i;
            EXPECT_EQ(links[i]->GetToIndex(), anchors.second) << c.Text << " " << i;
            // A link with no expected points must be straight; one with points must be of the
            // Points type.
            EXPECT_EQ(links[i]->GetLinkType(), points.empty() ? TZORinkType::Straight : TZORinkType::Points);
            std::vector<int64_t> got;
            // Flattens the link's points into x, y pairs to compare them with the table.
            for (int32_t k = 1; k <= links[i]->GetNumLinkPoints(); ++k)
                got.insert(got.end(), { links[i]->GetLinkPoint(k).X, links[i]->GetLinkPoint(k).Y });
            EXPECT_EQ(got, points) << c.Text << " " << i;
        }
        ExpectEndsApartOnTheirSides(label, links, c.Text);
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), c.PaperWidth) << c.Text;
        // All of these rows fit within the 297 mm height, which stays unchanged.
        EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 297000) << c.Text;
    }
    // A small paper grows in both directions, with a millimetre to spare round the drawing.
    label.Measure().SetPaperSizeMM(50, 20);
    ASSERT_TRUE(TZORFactory::LoadMermaid(label, QStringLiteral("graph LR\nA-->B\nB-->A")));
    // B's right side at 101000 plus a 1 mm margin.
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperWidth), 102000);
    EXPECT_EQ(label.Measure().GetSize(TZORSizeKind::PaperHeight), 1000 + 20000 + 8000 + 1000);
}

// Whether p lies on the node's drawn outline: a step from p into the node, square to the
// anchor's side, lands inside the shape and a step out of it does not.
bool OnOutline(const TZORFlow& node, int16_t anchor, const TZORPto& p)
{
    using F = TZORBaseFlow;
    // Small enough that a step off the outline stays close to it, in micrometres like the
    // coordinates.
    constexpr double Step = 20; // micrometres
    // A vector pointing from the anchor's side into the node: down from the top, up from the
    // bottom, right from the left, left from the right.
    const QPointF in = anchor == F::TopAnchor ? QPointF(0, Step)
        : anchor == F::BottomAnchor           ? QPointF(0, -Step)
        : anchor == F::LeftAnchor             ? QPointF(Step, 0)
                                              : QPointF(-Step, 0);
    const TZORRect b = node.GetBounds().Normalized();
    // The drawn shape of the node's flow type, built over its normalized bounds.
    const QPainterPath shape
        = zor::FlowPaths(node.GetFlowType(), QRectF(QPointF(b.Left, b.Top), QPointF(b.Right, b.Bottom)))
              .Shape.Path();
    const QPointF at(double(p.X), double(p.Y));
    // A point counts as on the outline when a step inward is inside the shape and a step outward
    // is not.
    return shape.contains(at + in) && !shape.contains(at - in);
}

// The ends that share a side of a shape other than a box lie apart on its drawn outline, where
// the legs coming square to the side meet it: on a diamond's slanted edges, a circle, a
// stadium's round ends, a document's wave.
TEST_F(MermaidLabel, EndsOffTheMiddleOfASideLieOnTheDrawnOutline)
{
    const char* const shapes[]
        = { "D{d}", "D{{d}}", "D((d))", "D(d)", "D([d])", "D[[d]]", "D[(d)]", "D[Document d]" };
    for (const char* shape : shapes) {
        // A, B and C stand in a row before D; A-->D and B-->D run over the row into D's top, while
        // D-->A and D-->B run back under it, leaving D's bottom.
        const QString text = QStringLiteral("graph LR\nA-->B-->C-->%1\nA-->D\nB-->D\nD-->A\nD-->B")
                                 .arg(QString::fromUtf8(shape));
        ASSERT_TRUE(TZORFactory::LoadMermaid(label, text)) << shape;
        std::vector<TZORPto> ends;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i) {
            const auto* link = dynamic_cast<const TZORLink*>(label.GetItem(i));
            // Straight links between neighbours are skipped; only the routed links spread their
            // ends.
            if (link == nullptr || link->GetNumLinkPoints() == 0)
                continue;
            const std::array<TLinkEnd, 2> both = EndsOf(label, *link);
            const int32_t n = link->GetNumLinkPoints();
            EXPECT_EQ(link->GetLinkPoint(1).X, both[0].At.X) << shape;
            EXPECT_EQ(link->GetLinkPoint(n).X, both[1].At.X) << shape;
            for (const TLinkEnd& end : both) {
                const auto* node = dynamic_cast<const TZORFlow*>(end.Node);
                ASSERT_NE(node, nullptr) << shape;
                // The box-shaped ends on A and B are checked by the side test elsewhere; only D's
                // ends need the outline test.
                if (node->GetFlowType() == TZORFlowType::Process)
                    continue;
                EXPECT_TRUE(OnOutline(*node, end.Anchor, end.At))
                    << shape << " at " << end.At.X << "," << end.At.Y;
                // No two of D's ends may coincide on the outline.
                EXPECT_EQ(std::count(ends.begin(), ends.end(), end.At), 0) << shape;
                ends.push_back(end.At);
            }
        }
        // All four routed links have one end on D.
        EXPECT_EQ(ends.size(), 4u) << shape; // two on the top, two on the bottom
    }
    // On the diamond, |x - cx| / (w/2) + |y - cy| / (h/2) = 1 at each end, to a micrometre.
    ASSERT_TRUE(TZORFactory::LoadMermaid(label, QStringLiteral("graph LR\nA-->B-->C-->D{d}\nA-->D\nB-->D")));
    // The node that every routed link enters; the loop requires it to be the same node each time.
    const TZORBaseFlow* diamond = nullptr;
    for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
        if (const auto* link = dynamic_cast<const TZORLink*>(label.GetItem(i));
            link && link->GetNumLinkPoints() > 0) {
            const TLinkEnd end = EndsOf(label, *link)[1];
            // In this text every routed link runs over the row into D, so each one's second end
            // must lie on the same node.
            ASSERT_TRUE(diamond == nullptr || diamond == end.Node);
            diamond = end.Node;
            const TZORRect b = diamond->GetBounds().Normalized();
            // Half the width and half the height of the diamond's bounds; for hw 20000 and hh
            // 10000, an end 2000 off the centre must lie 9000 above it.
            const double hw = double(b.Right - b.Left) / 2, hh = double(b.Bottom - b.Top) / 2;
            const double dx = std::abs(double(end.At.X) - (double(b.Left) + hw));
            const double dy = std::abs(double(end.At.Y) - (double(b.Top) + hh));
            // The ends are spread off the middle, so none sits on the diamond's top corner.
            EXPECT_GT(dx, 0.0);
            // A tolerance of 1 / hh allows one micrometre of height.
            EXPECT_NEAR(dx / hw + dy / hh, 1.0, 1.0 / hh) << end.At.X << "," << end.At.Y;
        }
    EXPECT_NE(diamond, nullptr);
}

// TempDirTest supplies Path(), which resolves names inside a temporary folder for the files
// written here.
class MermaidFile : public zor::test::TempDirTest { };

// A saved diagram keeps its links' ends where the import spread them, in both file forms.
TEST_F(MermaidFile, SpreadEndsComeBackFromBothFileForms)
{
    // Links in text order: A>B, B>C, A>C, the loop A>A, and C>A.
    TZORLabelVCL original;
    ASSERT_TRUE(
        TZORFactory::LoadMermaid(original, QStringLiteral("graph LR\nA-->B-->C\nA-->C\nA-->A\nC-->A")));
    // The fractions along the anchor sides and the end points that each link must keep through
    // saving and loading.
    struct TEnds {
        float FromAlong, ToAlong;
        TZORPto Start, End;
        // The defaulted comparison checks all four members, so the float fractions must come back
        // exactly.
        bool operator==(const TEnds&) const = default;
    };
    const auto ends = [](const TZORLabelVCL& label) {
        std::vector<TEnds> all;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
            if (const auto* link = dynamic_cast<const TZORLink*>(label.GetItem(i)))
                all.push_back(
                    { link->GetFromAlong(), link->GetToAlong(), link->GetStartPoint(), link->GetEndPoint() });
        return all;
    };
    const std::vector<TEnds> made = ends(original);
    ASSERT_EQ(made.size(), 5u);
    // The fraction runs across the node from its left: A spans 1000 to 41000, so 0.4 gives 17000
    // for the loop's start and 0.6 gives 25000 for the link to C.
    EXPECT_EQ(made[2].FromAlong, 0.6f); // A's top: the loop's two ends, then the link to C
    EXPECT_EQ(made[3].FromAlong, 0.4f);
    // Y 13000 is A's top edge, the row having moved down to make room for two lanes.
    EXPECT_EQ(made[3].Start, (TZORPto { 17000, 13000 }));
    for (const auto& [name, kind] : { std::pair { QStringLiteral("flow.eti"), TZORExt::Binary },
             std::pair { QStringLiteral("flow.json"), TZORExt::Json } }) {
        // The same original is written in each form, and a fresh label reads it back.
        original.SaveToFile(Path(name), kind);
        TZORLabelVCL copy;
        copy.LoadFromFile(Path(name));
        EXPECT_EQ(ends(copy), made) << name.toStdString();
    }
}

// Each flowchart node's element keeps the node's identifier as its name: a host finds it and
// links to it by that name, in the label as imported and as read back from both file forms.
TEST_F(MermaidFile, NodeIdentifiersNameTheirElementsInBothFileForms)
{
    TZORLabelVCL original;
    // Three nodes with IDs, and two links.
    ASSERT_TRUE(TZORFactory::LoadMermaid(original,
        QStringLiteral("graph LR\nOrderCheck{Order ok?} --> Ship[Ship it]\nShip --> Done((Done))")));
    const auto names = [](const TZORLabelVCL& label) {
        QStringList all;
        for (int32_t i = 1; i <= label.GetItemsCount(); ++i)
            all << label.GetItem(i)->GetName();
        return all;
    };
    // The links carry no name.
    const QStringList made { "OrderCheck", "Ship", "Done", "", "" };
    ASSERT_EQ(names(original), made);
    for (const auto& [file, kind] : { std::pair { QStringLiteral("named.eti"), TZORExt::Binary },
             std::pair { QStringLiteral("named.json"), TZORExt::Json } }) {
        original.SaveToFile(Path(file), kind);
        TZORLabelVCL copy;
        copy.LoadFromFile(Path(file));
        EXPECT_EQ(names(copy), made) << file.toStdString();
        // SearchItem by name finds the node read back from the file.
        const auto* check = dynamic_cast<const TZORFlow*>(copy.SearchItem(QStringLiteral("OrderCheck")));
        ASSERT_NE(check, nullptr) << file.toStdString();
        EXPECT_EQ(check->GetText(), "Order ok?");
        EXPECT_EQ(check->GetFlowType(), TZORFlowType::Decision);
        // Only the exact spelling matches.
        EXPECT_EQ(copy.SearchItem(QStringLiteral("orderCheck")), nullptr) << "names count case";
        EXPECT_EQ(copy.SearchItem(QString()), nullptr) << "the links' empty names find nothing";
        // AddLink joins the nodes by name, using anchor 1 at both ends.
        const TZORLink* back
            = copy.AddLink(QStringLiteral("Done"), QStringLiteral("OrderCheck"), 1, 1, TZORinkType::Straight);
        ASSERT_NE(back, nullptr) << file.toStdString();
        // The new link stores the IDs of the elements that the names found.
        EXPECT_EQ(back->GetFromID(), copy.SearchItem(QStringLiteral("Done"))->GetID());
        EXPECT_EQ(back->GetToID(), check->GetID());
    }
    // JSON writes a name only where there is one.
    const QJsonArray items = QJsonDocument::fromJson(zor::test::ReadFile(Path(QStringLiteral("named.json"))))
                                 .object()["Items"]
                                 .toArray();
    // The JSON file read here holds the last save of the loop, with five items in label order.
    ASSERT_EQ(items.size(), 5);
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i].toObject().contains(QStringLiteral("Name")), i < 3) << i;
}

} // namespace
