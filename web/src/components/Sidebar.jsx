import { useCallback, useRef, useState } from 'react';
import { MdMenuOpen } from 'react-icons/md';
import { FaUserCircle } from 'react-icons/fa';
import { menuItems } from './menuItems.jsx';
import AccountMenu from './AccountMenu.jsx';
import LoginModal from './LoginModal.jsx';
import SignupModal from './SignupModal.jsx';
import ProfileModal from './ProfileModal.jsx';
import { comoBoton } from '../lib/keyboard.js';

export default function Sidebar({ activeArea, setActiveArea, user, setUser }) {
  const [open, setOpen] = useState(true);
  const [loginOpen, setLoginOpen] = useState(false);
  const [signupOpen, setSignupOpen] = useState(false);
  const [menuOpen, setMenuOpen] = useState(false);
  const [profileOpen, setProfileOpen] = useState(false);
  const glyphRef = useRef(null);

  const cerrarMenu = useCallback(() => setMenuOpen(false), []);
  // Escape leaves the keyboard where the menu was opened.
  const cerrarMenuConTecla = useCallback(() => {
    setMenuOpen(false);
    glyphRef.current?.focus();
  }, []);

  const oculto = open ? '' : 'w-0 translate-x-24 overflow-hidden';

  return (
    <nav
      className={`flex h-screen shrink-0 flex-col bg-blue-400 text-white shadow-md duration-500 ${
        open ? 'w-49' : 'w-16'
      }`}
    >
      <div className="flex h-20 items-center justify-between px-3 py-2">
        <img
          src="/logo.png"
          alt="Logo"
          className={`rounded-md transition-all duration-500 ease-in-out ${
            open ? 'w-20 opacity-100' : 'w-0 opacity-0'
          }`}
        />
        <button
          type="button"
          aria-label="Menú"
          aria-expanded={open}
          onClick={() => setOpen(!open)}
          className="shrink-0 rounded-md"
        >
          <MdMenuOpen size={34} className={`shrink-0 cursor-pointer duration-500 ${open ? '' : 'rotate-180'}`} />
        </button>
      </div>

      <ul className="flex-1">
        {menuItems.map((item) => (
          <li
            key={item.label}
            role="button"
            tabIndex={0}
            aria-label={item.label}
            aria-current={item.label === activeArea ? 'page' : undefined}
            onClick={() => setActiveArea(item.label)}
            onKeyDown={comoBoton(() => setActiveArea(item.label))}
            className={`group relative my-2 flex min-h-[58px] cursor-pointer items-center gap-2 rounded-md px-3 py-2 duration-300 hover:bg-blue-800 ${
              item.label === activeArea ? 'bg-blue-800' : ''
            }`}
          >
            <div className="flex h-8 w-8 shrink-0 items-center justify-center">{item.icons}</div>
            <p className={`whitespace-nowrap duration-500 ${oculto}`}>{item.label}</p>
            <p
              className={`absolute left-16 z-40 w-0 overflow-hidden whitespace-nowrap rounded-md bg-white p-0 text-black shadow-md duration-100 ${
                open ? 'hidden' : 'group-hover:w-fit group-hover:p-2'
              }`}
            >
              {item.label}
            </p>
          </li>
        ))}
      </ul>

      <div className="flex items-center gap-2 px-3 py-2">
        {user ? (
          <>
            <div
              ref={glyphRef}
              role="button"
              tabIndex={0}
              aria-label="Mi Cuenta"
              aria-haspopup="menu"
              aria-expanded={menuOpen}
              onClick={() => setMenuOpen(!menuOpen)}
              onKeyDown={comoBoton(() => setMenuOpen(!menuOpen))}
              className="shrink-0 rounded-full"
            >
              <FaUserCircle size={30} className="cursor-pointer duration-300 hover:text-blue-900" />
            </div>
            <div className={`min-w-0 leading-5 duration-500 ${oculto}`}>
              <p className="truncate font-bold" title={user.nombre_empresa}>
                {user.nombre_empresa}
              </p>
              <p className="truncate text-sm" title={user.email}>
                {user.email}
              </p>
            </div>
          </>
        ) : (
          <>
            <div
              ref={glyphRef}
              role="button"
              tabIndex={0}
              onClick={() => setLoginOpen(true)}
              onKeyDown={comoBoton(() => setLoginOpen(true))}
              className="shrink-0 rounded-full"
              title="Iniciar sesión"
            >
              <FaUserCircle
                size={40}
                className="cursor-pointer text-white duration-300 hover:scale-110 hover:text-blue-900"
              />
            </div>
            <p className={`font-semibold whitespace-nowrap text-white duration-500 ${oculto}`}>Iniciar sesión</p>
          </>
        )}
      </div>

      {user && menuOpen && (
        <AccountMenu
          ignoreRef={glyphRef}
          onClose={cerrarMenu}
          onEscape={cerrarMenuConTecla}
          onPerfil={() => {
            setProfileOpen(true);
            setMenuOpen(false);
          }}
          onLogout={() => {
            setUser(null);
            setMenuOpen(false);
          }}
        />
      )}

      {loginOpen && (
        <LoginModal
          volverA={glyphRef}
          onClose={() => setLoginOpen(false)}
          onSignup={() => {
            setLoginOpen(false);
            setSignupOpen(true);
          }}
          onLoginSuccess={(u) => setUser(u)}
        />
      )}

      {signupOpen && (
        <SignupModal
          volverA={glyphRef}
          onClose={() => setSignupOpen(false)}
          onLogin={() => {
            setSignupOpen(false);
            setLoginOpen(true);
          }}
        />
      )}

      {profileOpen && <ProfileModal user={user} volverA={glyphRef} onClose={() => setProfileOpen(false)} />}
    </nav>
  );
}
