import { useState } from 'react';
import { crearActivo } from '../../lib/commands.js';
import ModalFrame from '../../components/ModalFrame.jsx';
import { fechaHoy } from './options.js';
import { activoCreado, camposActivoCompletos, formularioActivoVacio } from './logic.js';
import CamposActivo from './ActivoFields.jsx';

// Stays mounted while the screen is shown, so typed entries survive closing the modal.
export default function NewActivoModal({ open, onClose, onSave, user, reloadActivos }) {
  const [form, setForm] = useState(formularioActivoVacio);

  if (!open) return null;

  const cambiar = (campo) => (e) => setForm((f) => ({ ...f, [campo]: e.target.value }));

  async function guardar(e) {
    e.preventDefault();
    console.log('Guardando activo para usuario:', user);
    console.log('Datos del activo:', form);
    if (!user) {
      alert('No hay usuario logueado. Por favor, inicia sesión.');
      return;
    }
    if (!camposActivoCompletos(form)) return;
    const fecha = fechaHoy();
    let id;
    try {
      id = await crearActivo({
        name: form.name,
        type: form.type,
        category: form.category,
        owner: form.owner,
        criticality: form.criticality,
        status: form.status,
        lastUpdate: fecha,
        userId: user.id,
      });
    } catch (err) {
      console.error('Error al guardar activo:', err);
      alert('Error al guardar activo: ' + String(err));
      return;
    }
    if (reloadActivos) reloadActivos();
    onSave(activoCreado(id, form, fecha));
    setForm(formularioActivoVacio);
  }

  return (
    <ModalFrame title="Nuevo Activo" ficha onClose={onClose}>
      <form onSubmit={guardar} className="space-y-3">
        <CamposActivo datos={form} campoTipo="type" cambiar={cambiar} lineaFecha={'Fecha de ingreso: ' + fechaHoy()} />
        <button type="submit" className="w-full rounded bg-blue-500 py-2 font-semibold text-white hover:bg-blue-600">
          Guardar
        </button>
      </form>
    </ModalFrame>
  );
}
