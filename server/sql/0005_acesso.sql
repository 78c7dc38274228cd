-- Who may do what: each user's role and, optionally, the branches the user works on;
-- accounts that can be disabled; failed logins counted for every app server.
-- Plain SQL that runs unchanged on SQLite and PostgreSQL.

-- CDPAPEL: consulta (reads), comprador (also registers, and undoes own runs) or
-- supervisor (also undoes anyone's run). Users that existed before this version keep
-- every right they had: supervisor. New users get their role from pkg-appserver.
-- IDATIVO: 'S' active, 'N' disabled (no login, no session). DTULTLOGIN: the last login.
ALTER TABLE USUARIO ADD COLUMN CDPAPEL VARCHAR(12) NOT NULL DEFAULT 'supervisor';
ALTER TABLE USUARIO ADD COLUMN IDATIVO CHAR(1) NOT NULL DEFAULT 'S';
ALTER TABLE USUARIO ADD COLUMN DTULTLOGIN TIMESTAMP;

-- The branch scope of a user: no rows, every branch. Goes with its user.
CREATE TABLE USUARIOFILIAL (
    NMUSUARIO VARCHAR(30) NOT NULL,
    CDFILIAL  VARCHAR(4)  NOT NULL,
    CONSTRAINT PK_USUARIOFILIAL PRIMARY KEY (NMUSUARIO, CDFILIAL),
    CONSTRAINT FK_USUARIOFILIAL_USUARIO FOREIGN KEY (NMUSUARIO) REFERENCES USUARIO (NMUSUARIO) ON DELETE CASCADE,
    CONSTRAINT FK_USUARIOFILIAL_FILIAL FOREIGN KEY (CDFILIAL) REFERENCES FILIAL (CDFILIAL)
);

-- One row per failed login: the name tried (cut to its column) and the client's address,
-- when (seconds since 1970-01-01 UTC). Rows older than the lock window are removed at the
-- next failure.
CREATE TABLE FALHALOGIN (
    NMUSUARIO  VARCHAR(30) NOT NULL,
    DSENDERECO VARCHAR(64) NOT NULL,
    NRMOMENTO  BIGINT      NOT NULL
);
CREATE INDEX IX_FALHALOGIN_USUARIO ON FALHALOGIN (NMUSUARIO, NRMOMENTO);
CREATE INDEX IX_FALHALOGIN_ENDERECO ON FALHALOGIN (DSENDERECO, NRMOMENTO);
