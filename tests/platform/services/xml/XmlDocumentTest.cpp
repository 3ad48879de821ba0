/*
 * Parses small XML texts with XmlDocument and checks the elements, attributes and text read back
 * through XmlElement. A lookup that finds nothing gives an empty element, which tests as false and
 * can be asked further, so lookups can be chained without a check at each step. The later tests
 * cover broken input, entity declarations and very large documents.
 */
#include <gtest/gtest.h>

#include "platform/services/xml/XmlDocument.hpp"
#include "support/RunBinary.hpp"

using engine::XmlDocument;
using engine::XmlElement;

namespace {

TEST(XmlDocumentTest, WalksElementsAndReadsAttributesAsText) {
  const XmlDocument doc = XmlDocument::Parse(R"(<?xml version="1.0" encoding="utf-8"?>
<GameData>
  <!-- a comment is no element -->
  <PopUpLvls RateInLvls="3_8" ShareInLvls="5"/>
  <Desc RateDesc="Rate &amp; win &#x2605; &lt;3"/>
  <Note><![CDATA[raw <text>]]> and more</Note>
</GameData>)");
  ASSERT_TRUE(doc.ok()) << doc.error();
  const XmlElement root = doc.Element("GameData");
  ASSERT_TRUE(root);
  EXPECT_FALSE(doc.Element("games")) << "the root is looked up by its name";
  // The comment and the white space between the tags are not counted, which leaves PopUpLvls, Desc
  // and Note.
  ASSERT_EQ(root.Children().size(), 3u);
  EXPECT_EQ(root.Children()[0].name(), "PopUpLvls");
  EXPECT_EQ(root.Child("PopUpLvls").Attribute("RateInLvls"), "3_8");
  EXPECT_EQ(root.Child("PopUpLvls").Attribute("ShareInLvls"), "5");
  EXPECT_EQ(root.Child("PopUpLvls").Attribute("Missing"), std::nullopt);
  // The predefined entities and the numeric reference are resolved: &amp; gives &, &#x2605; gives
  // the star and &lt; gives <.
  EXPECT_EQ(root.Child("Desc").Attribute("RateDesc"), "Rate & win \u2605 <3");
  // The CDATA section keeps its angle brackets as text and is joined with the plain text after it.
  EXPECT_EQ(root.Child("Note").text(), "raw <text> and more");
}

TEST(XmlDocumentTest, LookUpsThatFindNothingGiveAnEmptyElement) {
  const XmlDocument doc = XmlDocument::Parse("<games><common MgLink=\"m\"/></games>");
  // The root exists but has no such child, so each call below is made on an empty element.
  const XmlElement none = doc.Root().Child("com.dirtline.bikeracing");
  EXPECT_FALSE(none);
  EXPECT_EQ(none.name(), "");
  EXPECT_EQ(none.Attribute("MgLink"), std::nullopt);
  EXPECT_FALSE(none.Child("x"));
  EXPECT_TRUE(none.Children().empty());
  EXPECT_EQ(doc.Root().Child("common").Attribute("MgLink"), "m");
}

TEST(XmlDocumentTest, ElementsOutliveTheirDocumentObject) {
  // Declared outside the block, so the attribute is read after the document object is destroyed.
  // The element has to keep the parsed data alive itself.
  XmlElement kept;
  {
    const XmlDocument doc = XmlDocument::Parse("<games><common exitLink=\"e\"/></games>");
    kept = doc.Root().Child("common");
  }
  EXPECT_EQ(kept.Attribute("exitLink"), "e");
}

TEST(XmlDocumentTest, TextThatIsNoDocumentFailsWithAReason) {
  // Empty text, plain words, unclosed tags, a mismatched end tag and bytes that are no valid text.
  const char* broken[] = {"", "not xml at all", "<GameData><PopUpLvls>", "<a></b>", "\xff\xfe\x00<"};
  for (const char* text : broken) {
    const XmlDocument doc = XmlDocument::Parse(text);
    EXPECT_FALSE(doc.ok()) << text;
    EXPECT_FALSE(doc.error().empty()) << text;
    EXPECT_FALSE(doc.Root()) << text;
    EXPECT_FALSE(doc.Element("GameData")) << text;
  }
}

TEST(XmlDocumentTest, DeclaredEntitiesAndExternalFilesAreNeverExpanded) {
  const std::string dir = testsupport::MakeTempDir("xml");
  // The file really exists, so a parser that followed the external entity would show its content
  // in the checks below.
  const std::string secret = testsupport::WriteFile(dir, "secret.txt", "TOP-SECRET");
  // Fully expanded, lol3 would be ten times ten copies of "lol". Instead the references stay in
  // the attributes and the text exactly as written, and the document still counts as well formed.
  const XmlDocument doc = XmlDocument::Parse(R"(<?xml version="1.0"?>
<!DOCTYPE GameData [
  <!ENTITY lol "lol">
  <!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">
  <!ENTITY lol3 "&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;&lol2;">
  <!ENTITY xxe SYSTEM "file://)" + secret + R"(">
]>
<GameData>
  <Desc RateDesc="&lol3;" ShareDesc="&xxe;"/>
  <Note>&xxe;</Note>
</GameData>)");
  ASSERT_TRUE(doc.ok()) << doc.error();
  const XmlElement desc = doc.Element("GameData").Child("Desc");
  EXPECT_EQ(desc.Attribute("RateDesc"), "&lol3;");
  EXPECT_EQ(desc.Attribute("ShareDesc"), "&xxe;");
  EXPECT_EQ(doc.Root().Child("Note").text(), "&xxe;");
  ASSERT_EQ(doc.Root().Children().size(), 2u) << "the DOCTYPE is no element";
}

TEST(XmlDocumentTest, DeepOrWideDocumentsParseWithoutHarm) {
  std::string deep;
  // At 100000 levels, code that called itself once per level, while parsing or while freeing the
  // tree, could run out of stack.
  for (int i = 0; i < 100000; ++i) deep += "<a>";
  for (int i = 0; i < 100000; ++i) deep += "</a>";
  const XmlDocument nested = XmlDocument::Parse(deep);
  EXPECT_TRUE(nested.ok()) << nested.error();

  std::string wide = "<moregames";
  for (int i = 0; i < 5000; ++i) wide += " mgImgLink" + std::to_string(i) + "=\"x\"";
  wide += "/>";
  const XmlDocument attributes = XmlDocument::Parse(wide);
  ASSERT_TRUE(attributes.ok()) << attributes.error();
  // The numbering starts at 0, so this is the last of the 5000 attributes.
  EXPECT_EQ(attributes.Root().Attribute("mgImgLink4999"), "x");
}

}  // namespace
