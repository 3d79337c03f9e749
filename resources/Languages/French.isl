; Velliro texts: French
[Messages]
MS_Processing=Création du PDF......
MS_Opening=Ouverture......
MS_Info=Information
MS_Error=Erreur
MS_Success=Le fichier PDF a été créé.
MS_SelImage=Ajouter des images
MS_SaveAs=Enregistrer sous
MS_Total=La liste contient %1 images.
MS_Tip1=Cliquez sur « Ajouter des images » ou « Ouvrir un dossier » pour ajouter des images.
MS_Tip2=Cliquez sur « Convertir » pour faire un fichier PDF des images de la liste.
MS_Tip4=Choisissez d'abord des fichiers d'images, puis convertissez.
MS_Tip5=Une erreur s'est produite lors de l'enregistrement du fichier.
MS_Tip6=Les images de la liste seront retirées. Êtes-vous sûr ?
MS_Tip7=Les images sélectionnées seront retirées. Êtes-vous sûr ?
MS_Tip8=La marge est trop grande ; veuillez la modifier.
MS_Custom=Personnalisé
MS_FirstPic=Taille de l'image
MS_Pages=Pages du PDF : %1.

[FrmVelliro]
Caption=Velliro
BtnSysMinSize.Hint=Réduire
BtnSysClose.Hint=Fermer
BtnOpenFiles.Caption=Ajouter des images
BtnOpenFolder.Caption=Ouvrir un dossier
BtnConvert.Caption=Convertir
BtnHelp.Caption=Aide
LabelLanguage.Caption=" Langue"
LabelImage.Caption=Liste des images
LabelPDF.Caption=Réglages PDF
BtnAscend.Hint=Trier par ordre croissant
BtnDescend.Hint=Trier par ordre décroissant
BtnCancelConvert.Caption=Annuler
LabelPaper.Caption=Papier :
LabelScale.Caption=Échelle % :
LabelLandscape.Caption=Paysage
LabelNum.Caption=Numéros de page
LabelWidth.Caption=Largeur :
LabelHeight.Caption=Hauteur :
LabelMargin.Caption=Marge (cm) :
LabelQuality.Caption=Qualité :
LabelPos.Caption=Position sur la page :
LabelMerge.Caption=Images par page :
Labelcompress.Caption=Compression :
LabelKeep.Caption=Garder les données d'origine si possible
LabelTitle.Caption=Titre :
LabelAuthor.Caption=Auteur :
LabelSubject.Caption=Sujet :
LabelKeywords.Caption=Mots-clés :
BtnPrev.Caption=Aperçu
ComboBoxSize.Items=A0||A1||A2||A3||A4||A5||A6||B5||US Letter||US Legal||US Ledger||US Tabloid||Taille de l'image||Personnalisé
ComboBoxPos.Items=Gauche - Haut||Centre - Haut||Droite - Haut||Gauche - Milieu||Centre - Milieu||Droite - Milieu||Gauche - Bas||Centre - Bas||Droite - Bas
ComboBoxMerge.Items=Aucun||1 x 2||1 x 3||1 x 4||2 x 1||2 x 2||2 x 3||2 x 4||3 x 1||3 x 2||3 x 3||3 x 4||4 x 1||4 x 2||4 x 3||4 x 4
ComboBoxCop.Items=NON COMPRESSÉ||RLE||G4FAX (noir et blanc)||G3FAX2D (noir et blanc)||JPEG||LZW||Flate (sans perte)
PM_Prev.Caption=Aperçu
PM_R90.Caption=Tourner de 90° dans le sens horaire
PM_R270.Caption=Tourner de 90° dans le sens antihoraire
PM_SelAll.Caption=Tout sélectionner
PM_SelBack.Caption=Inverser la sélection
PM_SelNone.Caption=Ne rien sélectionner
PM_Paste.Caption=Coller
PM_DelSel.Caption=Retirer de la liste les images sélectionnées
PM_DelAll.Caption=Vider la liste
PM_Pro.Caption=Propriétés

[FrmPreview]
BtnOk.Caption=OK
BtnSysClose.Hint=Fermer
LabelFile.Caption=Nom du fichier
LabelIndex.Caption=Numéro de l'image
LabelSize.Caption=Taille

[FrmPreviewPDF]
BtnOk.Caption=OK
BtnSysClose.Hint=Fermer
