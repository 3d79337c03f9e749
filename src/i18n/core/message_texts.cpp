/*
 * Holds the message texts in a map keyed by name. The map is filled with kMessageDefaults on
 * construction and then overwritten by SetText or LoadMessages.
 */
#include "i18n/core/message_texts.h"

#include "common/ini_file.h"

namespace velliro {

const std::array<MessageDefault, 18> kMessageDefaults = {{
    {"MS_Processing", "正在创建PDF......"},
    {"MS_Opening", "正在打开......"},
    {"MS_Info", "提示"},
    {"MS_Error", "错误"},
    {"MS_Success", "PDF文件创建成功。"},
    {"MS_SelImage", "添加图片"},
    {"MS_SaveAs", "另存为"},
    {"MS_Total", "列表中共有 %1 个图片，"},
    {"MS_Tip1", "点击“添加图片”或“打开文件夹”按钮添加图片。"},
    {"MS_Tip2", "点击“开始转换”按钮将列表中的图片制作成PDF文件。"},
    {"MS_Tip4", "请先选择图片文件，然后进行转换。"},
    {"MS_Tip5", "保存文件时发生错误。"},
    {"MS_Tip6", "列表中的图片将被删除，确定吗？"},
    {"MS_Tip7", "选择的图片将被删除，确定吗？"},
    {"MS_Tip8", "边距过大，请修改。"},
    {"MS_Custom", "自定义"},
    {"MS_FirstPic", "图片尺寸"},
    {"MS_Pages", "PDF 将有 %1 页。"},
}};

MessageTexts::MessageTexts() {
  for (const MessageDefault& d : kMessageDefaults) texts_.emplace(d.key, d.text);
}

const std::string& MessageTexts::Text(std::string_view key) const {
  // Unknown keys share one static empty string, so the returned reference stays valid. A known
  // key's reference reflects any later SetText for that key.
  static const std::string empty;
  const auto it = texts_.find(key);
  return it == texts_.end() ? empty : it->second;
}

void MessageTexts::SetText(std::string_view key, std::string text) {
  texts_.insert_or_assign(std::string(key), std::move(text));
}

void MessageTexts::LoadMessages(const std::filesystem::path& fileName) {
  const IniFile ini = IniFile::Load(fileName);
  // Every default key is written on each load, so switching from one language file to another
  // leaves no text from the first. Keys set only through SetText are kept.
  for (const MessageDefault& d : kMessageDefaults) {
    SetText(d.key, ini.Value("Messages", d.key).value_or(std::string(d.text)));
  }
}

}  // namespace velliro
