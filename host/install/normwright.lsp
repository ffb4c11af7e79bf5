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
