; The installer's own pages and steps, included by CPack's script (through
; CPACK_NSIS_DEFINES, before its pages): the welcome and finish pages' words,
; the finish page's "Run stickgame" and desktop shortcut boxes, the check
; for a game still running, the shortcuts, and the uninstall entry's values
; that CPack leaves out or writes as text.

!include "FileFunc.nsh"

; An upgrade goes where the game is installed already, so that it replaces
; those files and keeps the one entry in Apps & features.
InstallDirRegKey HKLM "Software\stickgame\stickgame" ""

; No file's date goes into the installer: two builds of one commit make the
; same bytes (the installed files are dated at their installation).
SetDateSave off

; The line under the pages names the game, not the installer's maker.
BrandingText "stickgame ${VERSION}"

!define MUI_WELCOMEPAGE_TEXT "This installs stickgame ${VERSION}, a small platform game: a stick figure walks over square blocks. Click Next to go on."
!define MUI_FINISHPAGE_TEXT "stickgame is installed, in the Start menu under stickgame. Hold D to walk right, A to walk left, and press W to jump."
; The finish page's two boxes: "Run stickgame", ticked, and the read-me box
; below it as the desktop shortcut's, not ticked.
!define MUI_FINISHPAGE_RUN "$INSTDIR\stickgame.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Run stickgame"
!define MUI_FINISHPAGE_SHOWREADME ""
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!define MUI_FINISHPAGE_SHOWREADME_TEXT "Make a shortcut on the desktop"
!define MUI_FINISHPAGE_SHOWREADME_FUNCTION MakeDesktopShortcut

; The shortcut on the desktop, to the installed game.
Function MakeDesktopShortcut
  CreateShortCut "$DESKTOP\stickgame.lnk" "$INSTDIR\stickgame.exe"
FunctionEnd

; Before any file is copied: a running game's stickgame.exe cannot be
; replaced, so the player is asked to close it (a silent install stops).
Function CloseRunningGame
  retry:
    FindWindow $0 "stickgame.Form1"
    StrCmp $0 0 closed
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION "stickgame is running. Close its window, then click Retry to go on installing." /SD IDCANCEL IDRETRY retry
    ; The folder was made for the files just now: gone again if still empty
    ; (once it is no longer the installer's working folder).
    SetOutPath "$TEMP"
    RMDir "$INSTDIR"
    Abort "stickgame is still running: nothing was installed."
  closed:
FunctionEnd

; After the files: the desktop shortcut when a silent install was given
; /DESKTOP, and the uninstall entry's size, folder and typed values.
Function FinishInstall
  IfSilent 0 entry
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/DESKTOP" $1
    IfErrors entry
    Call MakeDesktopShortcut
  entry:
  !define ENTRY "Software\Microsoft\Windows\CurrentVersion\Uninstall\stickgame"
  WriteRegStr SHCTX "${ENTRY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD SHCTX "${ENTRY}" "NoModify" 1
  WriteRegDWORD SHCTX "${ENTRY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${ENTRY}" "EstimatedSize" $0
  !undef ENTRY
FunctionEnd

; The uninstaller's part: the shortcuts and the game's own registry key.
Function un.FinishUninstall
  Delete "$DESKTOP\stickgame.lnk"
  DeleteRegKey SHCTX "Software\stickgame"
FunctionEnd
