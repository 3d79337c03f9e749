; Velliro texts: Chinese (Simplified)
[Messages]
MS_Processing=正在创建PDF......
MS_Opening=正在打开......
MS_Info=提示
MS_Error=错误
MS_Success=PDF文件创建成功。
MS_SelImage=添加图片
MS_SaveAs=另存为
MS_Total=列表中共有 %1 个图片，
MS_Tip1=点击“添加图片”或“打开文件夹”按钮添加图片。
MS_Tip2=点击“开始转换”按钮将列表中的图片制作成PDF文件。
MS_Tip4=请先选择图片文件，然后进行转换。
MS_Tip5=保存文件时发生错误。
MS_Tip6=列表中的图片将被删除，确定吗？
MS_Tip7=选择的图片将被删除，确定吗？
MS_Tip8=边距过大，请修改。
MS_Custom=自定义
MS_FirstPic=图片尺寸
MS_Pages=PDF 将有 %1 页。

[FrmVelliro]
Caption=Velliro
BtnSysMinSize.Hint=最小化
BtnSysClose.Hint=关闭
BtnOpenFiles.Caption=选择图片
BtnOpenFolder.Caption=打开文件夹
BtnConvert.Caption=开始转换
BtnHelp.Caption=帮 助
LabelLanguage.Caption=" 语言"
LabelImage.Caption=图片列表
LabelPDF.Caption=PDF 设置
BtnAscend.Hint=升序排序
BtnDescend.Hint=降序排序
BtnCancelConvert.Caption=取消
LabelPaper.Caption=纸张:
LabelScale.Caption=比例%:
LabelLandscape.Caption=横向
LabelNum.Caption=页码
LabelWidth.Caption=宽度:
LabelHeight.Caption=高度:
LabelMargin.Caption=边距(cm):
LabelQuality.Caption=质量:
LabelPos.Caption=在纸张中的位置:
LabelMerge.Caption=拼图:
Labelcompress.Caption=压缩:
LabelKeep.Caption=尽可能保留原始图片数据
LabelTitle.Caption=标题:
LabelAuthor.Caption=作者:
LabelSubject.Caption=主题:
LabelKeywords.Caption=关键词:
BtnPrev.Caption=效果预览
ComboBoxSize.Items=A0||A1||A2||A3||A4||A5||A6||B5||US Letter||US Legal||US Ledger||US Tabloid||图片尺寸||自定义
ComboBoxPos.Items=左 - 上||中 - 上||右 - 上||左 - 中||中 - 中||右 - 中||左 - 下||中 - 下||右 - 下
ComboBoxMerge.Items=无||1行2列||1行3列||1行4列||2行1列||2行2列||2行3列||2行4列||3行1列||3行2列||3行3列||3行4列||4行1列||4行2列||4行3列||4行4列
ComboBoxCop.Items=不压缩||RLE||G4FAX (黑白)||G3FAX2D (黑白)||JPEG||LZW||Flate (无损)
PM_Prev.Caption=预览
PM_R90.Caption=顺时针旋转90
PM_R270.Caption=逆时针旋转90
PM_SelAll.Caption=全部选择
PM_SelBack.Caption=反向选择
PM_SelNone.Caption=全部不选
PM_Paste.Caption=粘贴
PM_DelSel.Caption=从列表中删除选择的图片
PM_DelAll.Caption=清空列表
PM_Pro.Caption=属性

[FrmPreview]
BtnOk.Caption=确定
BtnSysClose.Hint=关闭
LabelFile.Caption=文件名
LabelIndex.Caption=图片索引
LabelSize.Caption=尺寸

[FrmPreviewPDF]
BtnOk.Caption=确定
BtnSysClose.Hint=关闭
