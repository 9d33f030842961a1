import { useId, useState } from 'react';
import ModalFrame from './ModalFrame.jsx';
import { registrarUsuario } from '../lib/commands.js';

const claseInput = 'w-full rounded border px-3 py-2';

export default function SignupModal({ onClose, onLogin, volverA }) {
  const idTitulo = useId();
  const [email, setEmail] = useState('');
  const [password, setPassword] = useState('');
  const [nombreEmpresa, setNombreEmpresa] = useState('');
  const [nit, setNit] = useState('');
  const [error, setError] = useState('');

  const handleSubmit = async (e) => {
    e.preventDefault();
    setError('');
    // Never the password.
    console.log('Registrando usuario:', { email, nombre_empresa: nombreEmpresa, nit });
    try {
      await registrarUsuario({
        email,
        password,
        nombreEmpresa,
        nit,
      });
      onLogin();
    } catch (err) {
      setError('Error al registrar usuario');
      console.error('Error al registrar usuario:', err);
    }
  };

  return (
    <ModalFrame tituloId={idTitulo} volverA={volverA} onClose={onClose}>
      <h2 id={idTitulo} className="mb-6 text-center text-2xl font-bold">
        Regístrate
      </h2>
      <form onSubmit={handleSubmit} className="flex flex-col gap-4">
        <input
          type="email"
          autoComplete="username"
          placeholder="Correo electrónico"
          required
          value={email}
          onChange={(e) => setEmail(e.target.value)}
          className={claseInput}
        />
        <input
          type="password"
          autoComplete="new-password"
          placeholder="Contraseña"
          required
          value={password}
          onChange={(e) => setPassword(e.target.value)}
          className={claseInput}
        />
        <input
          type="text"
          placeholder="Nombre de la empresa"
          required
          value={nombreEmpresa}
          onChange={(e) => setNombreEmpresa(e.target.value)}
          className={claseInput}
        />
        <input
          type="text"
          placeholder="NIT"
          required
          value={nit}
          onChange={(e) => setNit(e.target.value)}
          className={claseInput}
        />
        {error && <p className="text-sm text-red-500">{error}</p>}
        <button type="submit" className="w-full rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600">
          Registrarse
        </button>
      </form>
      <div className="mt-4 text-center">
        <button type="button" onClick={onLogin} className="text-blue-500 hover:underline">
          Inicia sesión
        </button>
      </div>
    </ModalFrame>
  );
}
