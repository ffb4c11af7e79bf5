;;; normwright.lsp -- the LISP file of the Normwright installation, loaded by the plug-in.
;;;
;;; normwrightversionswitch (build folder, host folder): remembers which build of the
;;; plug-in serves this session (in *normwright-build-folder* and *normwright-host-folder*)
;;; and says so on the command line. Returns T.
(defun normwrightversionswitch (buildfolder hostfolder)
  (setq *normwright-build-folder* buildfolder
        *normwright-host-folder* hostfolder)
  (princ (strcat "\nNormwright build: " buildfolder))
  (princ)
  T)

;;; normwrightexecsilentmode: the work of a drawing loaded in silent mode (the host started
;;; with "silent"): connect to the standard without the login window, as the remembered login
;;; allows.
(defun normwrightexecsilentmode ()
  (command "qvsdbsilentconnect")
  (princ))

;;; c:nwxworkspaces: the names of the host's workspaces on the command line, one a line between
;;; two empty lines, with the command-line log on meanwhile: the Layer Filter palette reads them
;;; from the log (LOGFILENAME). This host has one workspace, the current one (WSCURRENT).
(defun c:nwxworkspaces (/ logmode)
  (setq logmode (getvar "LOGFILEMODE"))
  (setvar "LOGFILEMODE" 1)
  (princ "\n\n")
  (princ (getvar "WSCURRENT"))
  (princ "\n\n")
  (setvar "LOGFILEMODE" logmode)
  (princ))

;;; onstandardchange (data-source name): called after the user switches to another standard
;;; when CustomStandardChange is on. A site replaces it with its own; this one does nothing.
(defun onstandardchange (datasource)
  (princ))
