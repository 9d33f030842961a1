import { useId } from 'react';
import ModalFrame from './ModalFrame.jsx';

export default function ProfileModal({ user, onClose, volverA }) {
  const idTitulo = useId();
  if (!user) return null;
  return (
    <ModalFrame tituloId={idTitulo} volverA={volverA} onClose={onClose}>
      <h2 id={idTitulo} className="mb-6 text-center text-2xl font-bold">
        Perfil de Usuario
      </h2>
      <div className="flex flex-col gap-4">
        <div>
          <p className="font-bold">Email:</p>
          <p>{user.email}</p>
        </div>
        <div>
          <p className="font-bold">Empresa:</p>
          <p>{user.nombre_empresa}</p>
        </div>
        <div>
          <p className="font-bold">NIT:</p>
          <p>{user.nit}</p>
        </div>
      </div>
    </ModalFrame>
  );
}
