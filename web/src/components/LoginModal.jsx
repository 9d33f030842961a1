import { useId, useState } from 'react';
import ModalFrame from './ModalFrame.jsx';
import { loginUsuario } from '../lib/commands.js';

const claseInput =
  'w-full rounded border border-zinc-600 bg-zinc-700 px-3 py-2 text-white focus:outline-none focus:ring-2 focus:ring-blue-500';

export default function LoginModal({ onClose, onSignup, onLoginSuccess, volverA }) {
  const idTitulo = useId();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [error, setError] = useState('');

  const handleSubmit = async (e) => {
    e.preventDefault();
    setError('');
    try {
      const usuario = await loginUsuario({ email, password });
      if (usuario) {
        console.log('Usuario logueado:', usuario);
        onLoginSuccess(usuario);
        onClose();
      } else {
        setError('Usuario o contraseña incorrectos');
      }
    } catch (err) {
      setError('Error al iniciar sesión');
      console.error('Error al iniciar sesión:', err);
    }
  };

  return (
    <ModalFrame tituloId={idTitulo} volverA={volverA} onClose={onClose}>
      <h2 id={idTitulo} className="mb-4 text-lg font-bold">
        Iniciar sesión
      </h2>
      <form onSubmit={handleSubmit} className="flex flex-col gap-4">
        <div>
          <label htmlFor="login-email" className="mb-1 block text-sm">
            Email
          </label>
          <input
            id="login-email"
            type="email"
            autoComplete="username"
            placeholder="Ingresa tu email"
            required
            value={email}
            onChange={(e) => setEmail(e.target.value)}
            className={claseInput}
          />
        </div>
        <div>
          <label htmlFor="login-password" className="mb-1 block text-sm">
            Contraseña
          </label>
          <input
            id="login-password"
            type="password"
            autoComplete="current-password"
            placeholder="Ingresa tu contraseña"
            required
            value={password}
            onChange={(e) => setPassword(e.target.value)}
            className={claseInput}
          />
        </div>
        {error && <p className="text-sm text-red-500">{error}</p>}
        <button type="submit" className="w-full rounded bg-blue-500 py-2 text-white hover:bg-blue-600">
          Iniciar sesión
        </button>
      </form>
      <p className="mt-4 text-center text-sm text-zinc-400">
        {'¿No tienes una cuenta? '}
        <button type="button" onClick={onSignup} className="text-blue-500 hover:underline">
          Registrarse
        </button>
      </p>
    </ModalFrame>
  );
}
