; Velliro texts: German
[Messages]
MS_Processing=PDF wird erstellt......
MS_Opening=Wird geöffnet......
MS_Info=Hinweis
MS_Error=Fehler
MS_Success=Die PDF-Datei wurde erstellt.
MS_SelImage=Bilder hinzufügen
MS_SaveAs=Speichern unter
MS_Total=Die Liste enthält %1 Bilder.
MS_Tip1=Klicken Sie auf „Bilder hinzufügen“ oder „Ordner öffnen“, um Bilder hinzuzufügen.
MS_Tip2=Klicken Sie auf „Umwandeln“, um aus den Bildern der Liste eine PDF-Datei zu machen.
MS_Tip4=Wählen Sie zuerst Bilddateien aus und wandeln Sie dann um.
MS_Tip5=Beim Speichern der Datei ist ein Fehler aufgetreten.
MS_Tip6=Die Bilder der Liste werden entfernt. Sind Sie sicher?
MS_Tip7=Die ausgewählten Bilder werden entfernt. Sind Sie sicher?
MS_Tip8=Der Rand ist zu groß; bitte ändern Sie ihn.
MS_Custom=Benutzerdefiniert
MS_FirstPic=Bildgröße
MS_Pages=PDF-Seiten: %1.
MS_Skipped=%1 von %2 Bildern sind im PDF. Diese wurden ausgelassen:
MS_Unreadable=kann nicht gelesen werden: %1
MS_StopClose=Die Umwandlung abbrechen und schließen?
MS_OpenPDF=PDF öffnen
MS_ShowFolder=Im Ordner zeigen
MS_Uncompressed=Mit dieser Kompression werden Farb- und Graustufenbilder unkomprimiert gespeichert.
MS_Unexpected=Ein unerwarteter Fehler ist aufgetreten: %1

[FrmVelliro]
Caption=Velliro
BtnSysMinSize.Hint=Minimieren
BtnSysClose.Hint=Schließen
BtnOpenFiles.Caption=Bilder hinzufügen
BtnOpenFolder.Caption=Ordner öffnen
BtnConvert.Caption=Umwandeln
BtnHelp.Caption=Hilfe
LabelLanguage.Caption=" Sprache"
LabelImage.Caption=Bilderliste
LabelPDF.Caption=PDF-Einstellungen
LabelSubtitle.Caption=Bilder zu PDF
BtnAscend.Hint=Aufsteigend sortieren
BtnDescend.Hint=Absteigend sortieren
BtnCancelConvert.Caption=Abbrechen
LabelPaper.Caption=Papier:
LabelScale.Caption=Maßstab %:
LabelLandscape.Caption=Querformat
LabelNum.Caption=Seitenzahlen
LabelWidth.Caption=Breite:
LabelHeight.Caption=Höhe:
LabelMargin.Caption=Rand (cm):
LabelQuality.Caption=Qualität:
LabelPos.Caption=Lage auf der Seite:
LabelMerge.Caption=Bilder je Seite:
Labelcompress.Caption=Kompression:
LabelKeep.Caption=Originaldaten wenn möglich behalten
LabelTitle.Caption=Titel:
LabelAuthor.Caption=Autor:
LabelSubject.Caption=Thema:
LabelKeywords.Caption=Stichwörter:
BtnPrev.Caption=Vorschau
ComboBoxSize.Items=A0||A1||A2||A3||A4||A5||A6||B5||US Letter||US Legal||US Ledger||US Tabloid||Bildgröße||Benutzerdefiniert
ComboBoxPos.Items=Links - Oben||Mitte - Oben||Rechts - Oben||Links - Mitte||Mitte - Mitte||Rechts - Mitte||Links - Unten||Mitte - Unten||Rechts - Unten
ComboBoxMerge.Items=Keine||1 x 2||1 x 3||1 x 4||2 x 1||2 x 2||2 x 3||2 x 4||3 x 1||3 x 2||3 x 3||3 x 4||4 x 1||4 x 2||4 x 3||4 x 4
ComboBoxCop.Items=UNKOMPRIMIERT||RLE||G4FAX (schwarz-weiß)||G3FAX2D (schwarz-weiß)||JPEG||LZW||Flate (verlustfrei)
PM_Prev.Caption=Vorschau
PM_R90.Caption=90° im Uhrzeigersinn drehen
PM_R270.Caption=90° gegen den Uhrzeigersinn drehen
PM_SelAll.Caption=Alle auswählen
PM_SelBack.Caption=Auswahl umkehren
PM_SelNone.Caption=Nichts auswählen
PM_Paste.Caption=Einfügen
PM_DelSel.Caption=Ausgewählte Bilder aus der Liste entfernen
PM_DelAll.Caption=Liste leeren
PM_Undo.Caption=Rückgängig
PM_Redo.Caption=Wiederholen
PM_Pro.Caption=Eigenschaften

[FrmPreview]
BtnOk.Caption=OK
BtnSysClose.Hint=Schließen
LabelFile.Caption=Dateiname
LabelIndex.Caption=Bildnummer
LabelSize.Caption=Größe

[FrmPreviewPDF]
BtnOk.Caption=OK
BtnSysClose.Hint=Schließen

[Language]
Name=Deutsch
Locale=de
