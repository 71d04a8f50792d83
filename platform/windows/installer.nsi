; SPDX-License-Identifier: MIT
; Tarvanel's installer for Windows, made with NSIS by scripts/windows --package
; (the build passes VERSION, GAME_DIR, GAME_FILES, ICON and OUT_FILE). It installs
; the game folder's files into Program Files, or a folder the player chooses (in
; a folder of the game's own inside it when that holds another program's files),
; adds a Start menu entry and an entry in the list of installed programs, and
; writes an uninstaller that removes all of it but the player's files in
; %APPDATA%\Tarvanel unless the player asks for those too.
; A 64-bit installer for a 64-bit game: it installs into the 64-bit Program
; Files and registry.
Target amd64-unicode
SetCompressor /SOLID lzma

Name "Tarvanel"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$PROGRAMFILES64\Tarvanel"
InstallDirRegKey HKLM "Software\Tarvanel" "InstallDir"
RequestExecutionLevel admin
ManifestDPIAware true
VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Tarvanel"
VIAddVersionKey /LANG=1033 "FileDescription" "Tarvanel installer"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT (code), CC-BY-4.0 (pictures, sounds, words)"

!include "LogicLib.nsh"
!include "${GAME_FILES}"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarvanel"

Page directory "" "" DirectoryLeave
Page instfiles
UninstPage uninstConfirm
UninstPage components
UninstPage instfiles

; The installer once wrote the game's files into whatever folder it was given,
; and in a C:\Games shared with another program its settings.cfg, local.ini and
; LICENSE went over that program's (and the uninstaller then removed them). The
; game now goes only into a folder that holds nothing of anyone else's: one not
; there yet, an empty one, or an earlier install of ours, which an upgrade
; writes over. Any other folder gets a folder of the game's own inside it,
; Tarvanel, to which the same rule applies.

; Sets $R0 to 1 when the folder $R1 may take the game's files, else to 0. An
; earlier install is known by our program beside our uninstaller.
Function FolderTakesGame
  Push $R2
  Push $R3
  StrCpy $R0 1
  ${IfNot} ${FileExists} "$R1\tarvanel.exe"
  ${OrIfNot} ${FileExists} "$R1\uninstall.exe"
    ClearErrors
    FindFirst $R2 $R3 "$R1\*"
    ${DoUntil} ${Errors}
      ${If} $R3 != "."
      ${AndIf} $R3 != ".."
        StrCpy $R0 0
        ${Break}
      ${EndIf}
      FindNext $R2 $R3
    ${Loop}
    FindClose $R2
  ${EndIf}
  Pop $R3
  Pop $R2
FunctionEnd

; Sets $R1 to the folder the game goes into when the player chose $INSTDIR.
Function GameFolder
  Push $R0
  Push $R2
  StrCpy $R1 "$INSTDIR"
  ${Do}
    Call FolderTakesGame
    ${If} $R0 == 1
      ${Break}
    ${EndIf}
    ; A drive's root (C:\) ends in its backslash already.
    StrCpy $R2 "$R1" "" -1
    ${If} $R2 == "\"
      StrCpy $R1 "$R1Tarvanel"
    ${Else}
      StrCpy $R1 "$R1\Tarvanel"
    ${EndIf}
  ${Loop}
  Pop $R2
  Pop $R0
FunctionEnd

; The player who chose a folder that holds other files is told where the game
; goes instead, and may choose again.
Function DirectoryLeave
  Call GameFolder
  ${If} $R1 != $INSTDIR
    MessageBox MB_OKCANCEL|MB_ICONINFORMATION "$INSTDIR already holds other files.$\r$\nTarvanel will go into its own folder in it:$\r$\n$\r$\n$R1" /SD IDOK IDOK keep
    Abort
  keep:
    StrCpy $INSTDIR "$R1"
  ${EndIf}
FunctionEnd

Section "Tarvanel"
  SetShellVarContext all
  ; A silent install (/S /D=...) skips the page: its folder is settled here.
  Call GameFolder
  StrCpy $INSTDIR "$R1"
  !insertmacro InstallGameFiles
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\Tarvanel.lnk" "$INSTDIR\tarvanel.exe" "" "$INSTDIR\tarvanel.exe" 0
  WriteRegStr HKLM "Software\Tarvanel" "InstallDir" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "Tarvanel"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Tarvanel developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\tarvanel.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

Section "un.Tarvanel"
  SectionIn RO
  SetShellVarContext all
  Delete "$SMPROGRAMS\Tarvanel.lnk"
  ; The uninstaller once removed the whole install folder (RMDir /r), and with
  ; it everything else the player kept there, such as another game's saves in
  ; a shared C:\Games. It removes only what the installer put there, by the
  ; build's list of the game folder's files.
  !insertmacro RemoveGameFiles
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
  DeleteRegKey HKLM "Software\Tarvanel"
SectionEnd

; Off unless the player ticks it: the saved game, best scores and settings.
Section /o "un.Also my saved game, best scores and settings" PlayerFiles
  SetShellVarContext current
  RMDir /r "$APPDATA\Tarvanel"
SectionEnd
