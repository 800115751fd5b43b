/*
 * Builds component trees from form text and checks what the stream reader did to them, and in
 * which order. The text is parsed, written as a binary stream and read into a root object, so each
 * test runs the parser and the writer as well as the reader. The test classes append a line to one
 * shared journal from their setters, Loaded and destructor, and the tests compare that journal
 * with the expected order. The fixture fills the property tables and the class registry that the
 * reader looks names up in.
 */
#include "platform/classes/ComponentStream.h"
#include "platform/classes/FormStreamReader.h"
#include "platform/classes/TStrings.h"
#include "tools/formc/FormText.h"

#include <gtest/gtest.h>

namespace {

// Shared by all tests in the process, and widgets still write to it as they die, so a test must
// clear it before the part it wants to compare.
std::vector<std::string> gJournal;

class TTestFont : public TPersistent {
public:
    void SetHeight(int Value) { gJournal.push_back("Font.Height=" + std::to_string(Value)); FHeight = Value; }
    int FHeight = 0;
};

class TTestWidget : public TComponent {
public:
    using TComponent::TComponent;
    ~TTestWidget() override { gJournal.push_back("~" + Name()); }
    const char* ClassName() const override { return "TTestWidget"; }

    void SetParentComponent(TComponent* Parent) override
    {
        FParent = Parent;
        gJournal.push_back(Name() + ".Parent=" + (Parent ? Parent->Name() : "null"));
    }
    // The base class runs first, so the journal line is added once its own work is done.
    void Loaded() override
    {
        TComponent::Loaded();
        gJournal.push_back(Name() + ".Loaded");
    }
    void SetLeft(int Value) { gJournal.push_back(Name() + ".Left=" + std::to_string(Value)); }
    void SetOnTick(TNotifyEvent Value) { FOnTick = std::move(Value); gJournal.push_back(Name() + ".OnTick"); }
    TTestFont& Font() { return FFont; }
    TStrings& Lines() { return FLines; }

    TComponent* FParent = nullptr;
    TNotifyEvent FOnTick;
    TTestFont FFont;
    TStringList FLines;
};

class TTestRoot : public TComponent {
public:
    TTestRoot() : TComponent(nullptr) { }
    const char* ClassName() const override { return "TTestRoot"; }
    void Loaded() override
    {
        TComponent::Loaded();
        gJournal.push_back("root.Loaded");
    }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    void Tick(TObject*) { ++FTicks; }

    TTestWidget* Widget1 = nullptr;
    TTestWidget* Widget2 = nullptr;
    std::string FCaption;
    int FTicks = 0;
};

class ReaderTest : public ::testing::Test {
protected:
    ReaderTest() : FWidgetProps(), FRootProps()
    {
        // The font and string tables are filled before the widget table that refers to them. The
        // registry is handed the addresses of the root tables, so the fixture must keep them alive
        // as long as it reads.
        Published<TTestFont>(FFontProps).Integer("Height", &TTestFont::SetHeight);
        PropertyTable& strings = FStringsProps;
        strings.AddValue("Strings", [](TPersistent& o, const StreamValue& v, const ReadContext&) {
            // The table passes a plain TPersistent; casting to a reference throws std::bad_cast if
            // the object is not a TStrings, where a pointer cast would give null.
            dynamic_cast<TStrings&>(o).Assign(v.AsStringList());
        });
        Published<TTestWidget>(FWidgetProps)
            .Integer("Left", &TTestWidget::SetLeft)
            .Event("OnTick", &TTestWidget::SetOnTick)
            .Object("Font", &TTestWidget::Font, FFontProps)
            .Object("Lines", &TTestWidget::Lines, FStringsProps);
        Published<TTestRoot>(FRootProps).String("Caption", &TTestRoot::SetCaption);
        FMembers.Field("Widget1", &TTestRoot::Widget1);
        FMembers.Field("Widget2", &TTestRoot::Widget2);
        FMembers.Handler("Tick", &TTestRoot::Tick);
        FRegistry.Register({"TTestRoot", nullptr, &FRootProps, &FMembers});
        RegisterComponentClass<TTestWidget>("TTestWidget", FWidgetProps, FRegistry);
        // Drops whatever the widgets of an earlier test wrote while they were destroyed.
        gJournal.clear();
    }

    void Read(const std::string& Text)
    {
        const std::vector<uint8_t> stream = WriteComponentStream(ParseFormText(Text, "t.dfm", {}));
        FormStreamReader(FRegistry).ReadRoot(FRoot, stream);
    }

    // Reads into a root of its own, so a failed read leaves FRoot alone. That root is destroyed
    // before the handler runs, and the message is returned by value.
    std::string ErrorOf(const std::string& Text)
    {
        try {
            TTestRoot root;
            const std::vector<uint8_t> stream = WriteComponentStream(ParseFormText(Text, "t.dfm", {}));
            FormStreamReader(FRegistry).ReadRoot(root, stream);
        } catch (const EReadError& error) {
            return error.Message();
        }
        return "no error";
    }

    PropertyTable FFontProps, FStringsProps, FWidgetProps, FRootProps;
    PublishedMembers FMembers;
    ClassRegistry FRegistry;
    TTestRoot FRoot;
};

} // namespace

TEST_F(ReaderTest, BuildsTheTreeInStreamOrderAndLoadsEverythingAtTheEnd)
{
    // Widget2 is nested inside Widget1, and 'Hello'#233 mixes quoted text with a character code
    // that must arrive as the single byte 0xE9.
    Read("object Root1: TTestRoot\n  Caption = 'Hello'#233\n"
         "  object Widget1: TTestWidget\n    Left = 5\n    Font.Height = -15\n    OnTick = Tick\n"
         "    Lines.Strings = (\n      ''\n      ' x ')\n"
         "    object Widget2: TTestWidget\n      Left = 7\n    end\n"
         "  end\nend\n");

    EXPECT_EQ(FRoot.Name(), "Root1");
    EXPECT_EQ(FRoot.FCaption, "Hello\xE9");
    ASSERT_EQ(FRoot.ComponentCount(), 2);
    EXPECT_EQ(FRoot.Components(0), FRoot.Widget1);
    EXPECT_EQ(FRoot.Components(1), FRoot.Widget2);
    // Ownership and parenthood differ: the root owns both widgets whatever their nesting, while
    // the parent follows the nesting in the text.
    EXPECT_EQ(FRoot.Widget2->Owner(), &FRoot);
    EXPECT_EQ(FRoot.Widget1->FParent, &FRoot);
    EXPECT_EQ(FRoot.Widget2->FParent, FRoot.Widget1);
    EXPECT_EQ(FRoot.FindComponent("Widget2"), FRoot.Widget2);
    EXPECT_EQ(FRoot.Widget1->FLines.Lines(), (std::vector<std::string> {"", " x "}));

    // A widget gets its parent before its own properties, and its properties before its children.
    // Loaded comes after the whole tree is built, for the root first and then for the widgets in
    // stream order.
    const std::vector<std::string> expected = {
        "Widget1.Parent=Root1", "Widget1.Left=5", "Font.Height=-15", "Widget1.OnTick",
        "Widget2.Parent=Widget1", "Widget2.Left=7",
        "root.Loaded", "Widget1.Loaded", "Widget2.Loaded",
    };
    EXPECT_EQ(gJournal, expected);
    EXPECT_FALSE(FRoot.Widget1->Loading());

    // Calling the stored event shows that the name Tick in the text was bound to the method of
    // this very root.
    FRoot.Widget1->FOnTick(FRoot.Widget1);
    EXPECT_EQ(FRoot.FTicks, 1);
}

TEST_F(ReaderTest, OwnedComponentsDieNewestFirst)
{
    {
        TTestRoot root;
        const std::vector<uint8_t> stream = WriteComponentStream(ParseFormText(
            "object R: TTestRoot\n  object A: TTestWidget\n  end\n  object B: TTestWidget\n  end\nend\n", "t.dfm", {}));
        FormStreamReader(FRegistry).ReadRoot(root, stream);
        // Creation also writes to the journal, so it is emptied here; what remains after the scope
        // closes comes from the destructors alone.
        gJournal.clear();
    }
    EXPECT_EQ(gJournal, (std::vector<std::string> {"~B", "~A"}));
}

TEST_F(ReaderTest, UnknownNamesAreErrorsThatQuoteThem)
{
    // Errors inside a component quote the path to the property, such as A.Font.Colour, while an
    // unknown class or a wrong root class is reported without one.
    struct Row { const char* Text; const char* Message; } rows[] = {
        {"object R: TTestRoot\n  object A: TNoSuchClass\n  end\nend\n", "Class TNoSuchClass not found"},
        {"object R: TTestRoot\n  object A: TTestWidget\n    Width = 3\n  end\nend\n", "Error reading A.Width: Property Width does not exist"},
        {"object R: TTestRoot\n  object A: TTestWidget\n    Font.Colour = 3\n  end\nend\n", "Error reading A.Font.Colour: Property Font.Colour does not exist"},
        {"object R: TTestRoot\n  object A: TTestWidget\n    OnTick = Tock\n  end\nend\n", "Error reading A.OnTick: Handler Tock not found"},
        {"object R: TTestRoot\n  object A: TTestWidget\n    Left = 'five'\n  end\nend\n", "Error reading A.Left: Invalid property value: integer expected, string found"},
        {"object R: TOtherRoot\nend\n", "Stream holds TOtherRoot, not TTestRoot"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ErrorOf(row.Text), row.Message);
}

TEST_F(ReaderTest, AMalformedStreamCreatesNothing)
{
    std::vector<uint8_t> stream = WriteComponentStream(ParseFormText(
        "object R: TTestRoot\n  object A: TTestWidget\n    Left = 1\n  end\nend\n", "t.dfm", {}));
    // Without its last byte the stream is incomplete. The empty journal and the zero count show
    // that the reader finds this out before it creates the first component, though the widget A
    // itself is intact in the stream.
    stream.pop_back();
    EXPECT_THROW(FormStreamReader(FRegistry).ReadRoot(FRoot, stream), EReadError);
    EXPECT_EQ(FRoot.ComponentCount(), 0);
    EXPECT_TRUE(gJournal.empty());
}
