; Velliro texts: English
[Messages]
MS_Processing=Creating PDF......
MS_Opening=Opening......
MS_Info=Notice
MS_Error=Error
MS_Success=The PDF file was created successfully.
MS_SelImage=Add pictures
MS_SaveAs=Save as
MS_Total=The list holds %1 pictures.
MS_Tip1=Click "Add pictures" or "Open folder" to add pictures.
MS_Tip2=Click "Convert" to make the pictures of the list into a PDF file.
MS_Tip4=Choose picture files first, then convert.
MS_Tip5=An error occurred while saving the file.
MS_Tip6=The pictures of the list will be removed. Are you sure?
MS_Tip7=The selected pictures will be removed. Are you sure?
MS_Tip8=The margin is too large; please change it.
MS_Custom=Custom
MS_FirstPic=Picture size
MS_Pages=PDF pages: %1.

[FrmVelliro]
Caption=Velliro
BtnSysMinSize.Hint=Minimize
BtnSysClose.Hint=Close
BtnOpenFiles.Caption=Add pictures
BtnOpenFolder.Caption=Open folder
BtnConvert.Caption=Convert
BtnHelp.Caption=Help
LabelLanguage.Caption=" Language"
LabelImage.Caption=Picture list
LabelPDF.Caption=PDF settings
BtnAscend.Hint=Sort ascending
BtnDescend.Hint=Sort descending
BtnCancelConvert.Caption=Cancel
LabelPaper.Caption=Paper:
LabelScale.Caption=Scale %:
LabelLandscape.Caption=Landscape
LabelNum.Caption=Page numbers
LabelWidth.Caption=Width:
LabelHeight.Caption=Height:
LabelMargin.Caption=Margin (cm):
LabelQuality.Caption=Quality:
LabelPos.Caption=Position on page:
LabelMerge.Caption=Pictures per page:
Labelcompress.Caption=Compression:
LabelKeep.Caption=Keep original picture data when possible
LabelTitle.Caption=Title:
LabelAuthor.Caption=Author:
LabelSubject.Caption=Subject:
LabelKeywords.Caption=Keywords:
BtnPrev.Caption=Preview
ComboBoxSize.Items=A0||A1||A2||A3||A4||A5||A6||B5||US Letter||US Legal||US Ledger||US Tabloid||Picture size||Custom
ComboBoxPos.Items=Left - Top||Centre - Top||Right - Top||Left - Middle||Centre - Middle||Right - Middle||Left - Bottom||Centre - Bottom||Right - Bottom
ComboBoxMerge.Items=None||1 x 2||1 x 3||1 x 4||2 x 1||2 x 2||2 x 3||2 x 4||3 x 1||3 x 2||3 x 3||3 x 4||4 x 1||4 x 2||4 x 3||4 x 4
ComboBoxCop.Items=UNCOMPRESSED||RLE||G4FAX (black & white)||G3FAX2D (black & white)||JPEG||LZW||Flate (lossless)
PM_Prev.Caption=Preview
PM_R90.Caption=Rotate 90° clockwise
PM_R270.Caption=Rotate 90° counter-clockwise
PM_SelAll.Caption=Select all
PM_SelBack.Caption=Invert selection
PM_SelNone.Caption=Select none
PM_Paste.Caption=Paste
PM_DelSel.Caption=Remove the selected pictures from the list
PM_DelAll.Caption=Clear the list
PM_Pro.Caption=Properties

[FrmPreview]
BtnOk.Caption=OK
BtnSysClose.Hint=Close
LabelFile.Caption=File name
LabelIndex.Caption=Image index
LabelSize.Caption=Size

[FrmPreviewPDF]
BtnOk.Caption=OK
BtnSysClose.Hint=Close
